// Colour tables of indexed PCX files, with the palette rules of the header's version.
#include "engine/pcx_palette.h"

#include <algorithm>

namespace {

// The sixteen colours of the EGA and VGA text palette, used when a file carries no palette.
constexpr PcxRgb kEgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

// The foreground colours of the two CGA palettes (indices into the EGA colours), dim and bright.
constexpr int kCgaPalettes[2][2][3] = {{{2, 4, 6}, {10, 12, 14}},   // green, red, brown/yellow
                                       {{3, 5, 7}, {11, 13, 15}}};  // cyan, magenta, grey/white

constexpr std::uint8_t kVgaPaletteMarker = 0x0C;

// Versions 0 (and the unused 1) and 3 were written without palette information.
bool VersionHasPalette(std::uint8_t version) { return version == 2 || version >= 4; }

PcxRgb HeaderColour(const PcxHeader& h, std::size_t i) {
    return {h.palette[3 * i], h.palette[3 * i + 1], h.palette[3 * i + 2]};
}

bool SameColour(const PcxRgb& a, const PcxRgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Two colours in the header make a two-colour picture of them; many writers leave both black,
// and those files are black and white.
std::vector<PcxRgb> MonochromePalette(const PcxHeader& h) {
    const PcxRgb background = HeaderColour(h, 0), foreground = HeaderColour(h, 1);
    if (VersionHasPalette(h.version) && !SameColour(background, foreground)) return {background, foreground};
    return {{0, 0, 0}, {255, 255, 255}};
}

std::vector<PcxRgb> CgaPalette(const PcxHeader& h) {
    // Later writers store four real colours in the header; the CGA rules use only the first
    // byte (background in its high nibble) and the fourth (palette selection), so anything in
    // the other bytes of the first four triplets marks a real RGB palette.
    const bool rgb = VersionHasPalette(h.version) &&
                     std::any_of(h.palette + 4, h.palette + 12, [](std::uint8_t v) { return v != 0; });
    std::vector<PcxRgb> colours(4);
    if (rgb) {
        for (std::size_t i = 0; i < 4; ++i) colours[i] = HeaderColour(h, i);
        return colours;
    }
    const std::uint8_t info = h.palette[3];
    const int selection = (info & 0x40) ? 1 : 0;  // 0: green, red, brown; 1: cyan, magenta, grey
    const int bright = (info & 0x20) ? 1 : 0;
    colours[0] = kEgaPalette[h.palette[0] >> 4];
    for (int i = 0; i < 3; ++i) colours[i + 1] = kEgaPalette[kCgaPalettes[selection][bright][i]];
    return colours;
}

}  // namespace

bool PcxHasVgaPalette(const std::uint8_t* lastBytes, std::uint64_t fileSize) {
    return lastBytes && fileSize >= kPcxHeaderSize + kPcxVgaPaletteBytes && lastBytes[0] == kVgaPaletteMarker;
}

std::vector<PcxRgb> PcxColourTable(const PcxHeader& h, const std::uint8_t* lastBytes, std::uint64_t fileSize) {
    const unsigned indexBits = static_cast<unsigned>(h.bitsPerPixel) * h.planes;
    if (indexBits == 1) return MonochromePalette(h);
    if (indexBits == 2 && h.planes == 1) return CgaPalette(h);
    std::vector<PcxRgb> colours(std::size_t{1} << indexBits);
    if (indexBits <= 4) {
        const bool own = VersionHasPalette(h.version) &&
                         std::any_of(std::begin(h.palette), std::end(h.palette), [](std::uint8_t v) { return v != 0; });
        for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = own ? HeaderColour(h, i) : kEgaPalette[i];
        return colours;
    }
    if (PcxHasVgaPalette(lastBytes, fileSize)) {
        const std::uint8_t* p = lastBytes + 1;
        for (std::size_t i = 0; i < 256; ++i) colours[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    } else {
        // Without its palette a 256-colour picture is best shown as shades of grey.
        for (std::size_t i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            colours[i] = {v, v, v};
        }
    }
    return colours;
}
