// Widening a 1-bit picture to 8 bits, eight pixels per table look-up. FreeImage's own conversion
// tests every bit on its own, which made it a tenth of the whole time of a 12-megapixel 1-bit
// conversion; the result here is the same picture, bit for bit.
#include "engine/widen_1_to_8.h"

#include <array>
#include <cstring>

namespace {

// The eight result bytes of every source byte, most significant bit first.
using Expansion = std::array<std::array<BYTE, 8>, 256>;

constexpr Expansion MakeExpansion() {
    Expansion table{};
    for (int value = 0; value < 256; ++value)
        for (int bit = 0; bit < 8; ++bit) table[value][bit] = (value & (0x80 >> bit)) ? 255 : 0;
    return table;
}

constexpr Expansion kExpansion = MakeExpansion();

}  // namespace

Bitmap Widen1To8(FIBITMAP* source) {
    if (!source || FreeImage_GetImageType(source) != FIT_BITMAP || FreeImage_GetBPP(source) != 1) return nullptr;
    const unsigned width = FreeImage_GetWidth(source);
    const unsigned height = FreeImage_GetHeight(source);
    // A new 8-bit picture comes with the grey ramp as its palette.
    Bitmap target(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 8));
    if (!target) return nullptr;
    FreeImage_CloneMetadata(target.get(), source);
    RGBQUAD* palette = FreeImage_GetPalette(target.get());
    switch (FreeImage_GetColorType(source)) {
        case FIC_PALETTE: {
            const RGBQUAD* colours = FreeImage_GetPalette(source);
            palette[0] = colours[0];
            palette[255] = colours[1];
            break;
        }
        case FIC_MINISWHITE:
            for (int i = 0; i < 256; ++i) {
                const BYTE grey = static_cast<BYTE>(255 - i);
                palette[i] = RGBQUAD{grey, grey, grey, 0};
            }
            break;
        default: break;
    }
    const unsigned whole = width / 8, rest = width % 8;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(source, static_cast<int>(y));
        BYTE* out = FreeImage_GetScanLine(target.get(), static_cast<int>(y));
        for (unsigned x = 0; x < whole; ++x, out += 8) std::memcpy(out, kExpansion[in[x]].data(), 8);
        if (rest) std::memcpy(out, kExpansion[in[whole]].data(), rest);
    }
    return target;
}
