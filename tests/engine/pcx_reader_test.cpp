// The PCX decoder and the load path around it: small made-up files of every kind it reads, long
// lines that take its fast paths, and damaged files: runs that overshoot, data that ends early.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/pcx_load.h"
#include "engine/pcx_reader.h"
#include "support/support.h"

namespace {

using testing_support::EncodePcx;
using testing_support::PcxPicture;

struct Rgba {
    int r, g, b, a = 255;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

constexpr Rgba kBlack{0, 0, 0}, kWhite{255, 255, 255};

Rgba ColourAt(FIBITMAP* bitmap, int x, int y) {
    const testing_support::Pixel p = testing_support::PixelAt(bitmap, x, y);
    Rgba c{p.r, p.g, p.b};
    if (FreeImage_GetBPP(bitmap) == 32) {
        RGBQUAD q{};
        FreeImage_GetPixelColor(bitmap, static_cast<unsigned>(x), FreeImage_GetHeight(bitmap) - 1 - y, &q);
        c.a = q.rgbReserved;
    }
    return c;
}

// An indexed picture of any bits-per-pixel and plane count: plane k holds bits k*bits upwards of
// each pixel's index, pixels packed from the high bit of each byte.
PcxPicture Indexed(int bits, int planes, int width, int height, const std::vector<int>& indices) {
    PcxPicture p;
    p.bitsPerPixel = static_cast<std::uint8_t>(bits);
    p.planes = static_cast<std::uint8_t>(planes);
    p.width = width;
    p.height = height;
    const int bpl = testing_support::PcxBytesPerLine(p);
    p.pixels.assign(static_cast<std::size_t>(bpl) * planes * height, 0);
    const int mask = (1 << bits) - 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < planes; ++k) {
                const int value = (indices[static_cast<std::size_t>(y * width + x)] >> (k * bits)) & mask;
                const int bit = x * bits;
                p.pixels[static_cast<std::size_t>((y * planes + k) * bpl + bit / 8)] |=
                    static_cast<std::uint8_t>(value << (8 - bits - bit % 8));
            }
    return p;
}

std::vector<int> Ramp(int count, int colours) {
    std::vector<int> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = (i * 7 + 3) % colours;
    return v;
}

std::vector<std::uint8_t> HeaderPalette(std::initializer_list<Rgba> colours) {
    std::vector<std::uint8_t> bytes;
    for (const Rgba& c : colours) bytes.insert(bytes.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
    bytes.resize(48, 0);
    return bytes;
}

// Sixteen distinct colours for header palettes.
std::vector<Rgba> Sixteen() {
    std::vector<Rgba> v;
    for (int i = 0; i < 16; ++i) v.push_back({i * 16, 255 - i * 16, (i * 53) % 256});
    return v;
}

std::vector<std::uint8_t> ToPalette(const std::vector<Rgba>& colours) {
    std::vector<std::uint8_t> bytes;
    for (const Rgba& c : colours) bytes.insert(bytes.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
    return bytes;
}

const std::vector<Rgba> kEga = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                                {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                                {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                                {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};

struct Variant {
    const char* name;
    unsigned depth;  // of the bitmap the reader makes
    PcxPicture picture;
    std::vector<Rgba> expected;  // every pixel, top line first
};

// The expected colours of an indexed picture through a colour table.
std::vector<Rgba> Through(const std::vector<int>& indices, const std::vector<Rgba>& colours) {
    std::vector<Rgba> v;
    for (int i : indices) v.push_back(colours[static_cast<std::size_t>(i)]);
    return v;
}

std::vector<Variant> Variants() {
    std::vector<Variant> out;
    const std::vector<Rgba> sixteen = Sixteen();
    {
        // Monochrome is black and white when the header's first two colours are equal (most
        // writers leave them black) ...
        const auto bits = Ramp(9 * 3, 2);
        PcxPicture p = Indexed(1, 1, 9, 3, bits);
        out.push_back({"monochrome", 1, p, Through(bits, {kBlack, kWhite})});
        p.palette16 = HeaderPalette({kWhite, kWhite});
        out.push_back({"monochrome, both header colours white", 1, p, Through(bits, {kBlack, kWhite})});
        p.encoding = 0;
        out.push_back({"monochrome uncompressed", 1, p, Through(bits, {kBlack, kWhite})});
        PcxPicture one = Indexed(1, 1, 1, 2, {1, 0});
        out.push_back({"monochrome one pixel wide", 1, one, {kWhite, kBlack}});
        // ... and shows two different header colours as they are, unless the version carries no
        // palette information.
        const Rgba red{255, 0, 0}, blue{0, 0, 255};
        PcxPicture two = Indexed(1, 1, 9, 3, bits);
        two.palette16 = HeaderPalette({red, blue});
        out.push_back({"two colours in the header", 1, two, Through(bits, {red, blue})});
        two.palette16 = HeaderPalette({kWhite, kBlack});
        out.push_back({"white and black in the header", 1, two, Through(bits, {kWhite, kBlack})});
        two.version = 3;
        out.push_back({"two header colours, version 3", 1, two, Through(bits, {kBlack, kWhite})});
    }
    {
        const auto idx = Ramp(6 * 2, 4);
        const std::vector<Rgba> cga = {kBlack, {0, 255, 255}, {255, 0, 255}, kWhite};
        PcxPicture p = Indexed(2, 1, 6, 2, idx);
        p.palette16 = HeaderPalette({cga[0], cga[1], cga[2], cga[3]});
        out.push_back({"CGA with colours in the header", 4, p, Through(idx, cga)});
        // Background 1 (blue) in the high nibble of the first byte; the fourth byte selects the
        // cyan palette (0x40), bright (0x20).
        p.palette16.assign(48, 0);
        p.palette16[0] = 0x10;
        p.palette16[3] = 0x60;
        out.push_back({"CGA rules, bright cyan palette", 4, p, Through(idx, {kEga[1], kEga[11], kEga[13], kEga[15]})});
        // A version without palette information ignores colour-like bytes; dim green palette
        // on a red background.
        p.version = 3;
        p.palette16 = HeaderPalette({{0x40, 0, 0}, {1, 2, 3}, {4, 5, 6}});
        out.push_back({"CGA rules, version 3", 4, p, Through(idx, {kEga[4], kEga[2], kEga[4], kEga[6]})});
    }
    {
        const auto idx = Ramp(10 * 3, 4);
        PcxPicture p = Indexed(1, 2, 10, 3, idx);
        p.palette16 = ToPalette(sixteen);
        out.push_back({"1 bit x 2 planes", 4, p, Through(idx, sixteen)});
    }
    {
        const auto idx = Ramp(11 * 2, 8);
        PcxPicture p = Indexed(1, 3, 11, 2, idx);
        p.version = 4;
        p.palette16 = ToPalette(sixteen);
        out.push_back({"1 bit x 3 planes", 4, p, Through(idx, sixteen)});
    }
    {
        const auto idx = Ramp(5 * 3, 16);
        PcxPicture p = Indexed(4, 1, 5, 3, idx);
        p.palette16 = ToPalette(sixteen);
        out.push_back({"4 bits packed, odd width", 4, p, Through(idx, sixteen)});
    }
    {
        const auto idx = Ramp(9 * 3, 16);
        PcxPicture p = Indexed(1, 4, 9, 3, idx);
        p.palette16 = ToPalette(sixteen);
        out.push_back({"16-colour planar, width not a multiple of 8", 4, p, Through(idx, sixteen)});
        p.encoding = 0;
        out.push_back({"16-colour planar uncompressed", 4, p, Through(idx, sixteen)});
        p.encoding = 1;
        p.version = 3;
        out.push_back({"16-colour planar without palette (version 3)", 4, p, Through(idx, kEga)});
        p.version = 0;
        out.push_back({"16-colour planar without palette (version 0)", 4, p, Through(idx, kEga)});
        p.version = 5;
        p.palette16.assign(48, 0);
        out.push_back({"16-colour planar with an all-black palette", 4, p, Through(idx, kEga)});
    }
    {
        std::vector<Rgba> colours;
        for (int i = 0; i < 256; ++i) colours.push_back({i, (i * 3) % 256, 255 - i});
        const auto idx = Ramp(7 * 3, 256);
        std::vector<std::uint8_t> bytes(idx.begin(), idx.end());
        PcxPicture p = testing_support::MakeIndexed8Pcx(7, 3, bytes, ToPalette(colours));
        out.push_back({"256 colours, odd width", 8, p, Through(idx, colours)});
        p.encoding = 0;
        out.push_back({"256 colours uncompressed", 8, p, Through(idx, colours)});
        p.encoding = 1;
        p.palette256.clear();
        std::vector<Rgba> grey;
        for (int i = 0; i < 256; ++i) grey.push_back({i, i, i});
        out.push_back({"256 colours without the palette marker", 8, p, Through(idx, grey)});
    }
    {
        std::vector<std::uint8_t> rgb;
        std::vector<Rgba> expected;
        for (int i = 0; i < 5 * 3; ++i) {
            const Rgba c{i * 17, 250 - i * 9, (i * 71) % 256};
            rgb.insert(rgb.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
            expected.push_back(c);
        }
        PcxPicture p = testing_support::MakeRgbPcx(5, 3, rgb);
        out.push_back({"RGB", 24, p, expected});
        p.encoding = 0;
        out.push_back({"RGB uncompressed", 24, p, expected});
        PcxPicture narrow = testing_support::MakeRgbPcx(1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        out.push_back({"RGB one pixel wide", 24, narrow, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}});
    }
    {
        PcxPicture p;
        p.planes = 4;
        p.width = 3;
        p.height = 2;
        const int bpl = testing_support::PcxBytesPerLine(p);
        std::vector<Rgba> expected;
        p.pixels.assign(static_cast<std::size_t>(bpl) * 4 * 2, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const Rgba c{x * 100, y * 200, 50 + x, x * 120 + y};
                expected.push_back(c);
                const int values[4] = {c.r, c.g, c.b, c.a};
                for (int k = 0; k < 4; ++k) p.pixels[static_cast<std::size_t>((y * 4 + k) * bpl + x)] = std::uint8_t(values[k]);
            }
        out.push_back({"RGBA", 32, p, expected});
    }
    return out;
}

void ExpectPicture(FIBITMAP* bitmap, const Variant& v, const std::string& how) {
    ASSERT_NE(bitmap, nullptr) << v.name << " " << how;
    ASSERT_EQ(FreeImage_GetWidth(bitmap), static_cast<unsigned>(v.picture.width)) << v.name << " " << how;
    ASSERT_EQ(FreeImage_GetHeight(bitmap), static_cast<unsigned>(v.picture.height)) << v.name << " " << how;
    for (int y = 0; y < v.picture.height; ++y)
        for (int x = 0; x < v.picture.width; ++x)
            ASSERT_EQ(ColourAt(bitmap, x, y), v.expected[static_cast<std::size_t>(y * v.picture.width + x)])
                << v.name << " " << how << " at " << x << "," << y;
}

TEST(PcxReader, DecodesEveryKind) {
    testing_support::TempDir dir;
    for (const Variant& v : Variants()) {
        const std::vector<std::uint8_t> bytes = EncodePcx(v.picture);
        const Bitmap decoded = ReadPcx(bytes.data(), bytes.size());
        ExpectPicture(decoded.get(), v, "from memory");
        EXPECT_EQ(BitmapDepth(decoded), v.depth) << v.name;
        testing_support::WriteFile(dir / "v.pcx", bytes);
        ExpectPicture(LoadPcxFile(dir / "v.pcx").get(), v, "from a file");
    }
}

// Hand-made pixel data after a header, for damaged files.
std::vector<std::uint8_t> WithData(const PcxPicture& header, std::vector<std::uint8_t> data) {
    PcxPicture p = header;
    p.pixels.clear();
    p.palette256.clear();
    std::vector<std::uint8_t> bytes = EncodePcx(p);
    bytes.resize(128);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

struct DamageCase {
    const char* name;
    PcxPicture header;
    std::vector<std::uint8_t> data;
    std::vector<Rgba> expected;
};

std::vector<DamageCase> DamageCases() {
    PcxPicture rgb = testing_support::MakeRgbPcx(4, 3, std::vector<std::uint8_t>(36, 0));
    // 4-bit picture whose palette entry 0 is white: missing pixels must still be black.
    PcxPicture nibbles = Indexed(4, 1, 4, 2, std::vector<int>(8, 0));
    nibbles.palette16 = HeaderPalette({kWhite, {255, 0, 0}, {0, 0, 255}, {1, 1, 1}, kBlack, {9, 9, 9}});
    const Rgba red{255, 0, 0}, blue{0, 0, 255};
    PcxPicture grey8 = testing_support::MakeIndexed8Pcx(4, 2, std::vector<std::uint8_t>(8, 0), {});
    grey8.palette256.clear();
    auto repeat = [](const Rgba& c, int n) { return std::vector<Rgba>(static_cast<std::size_t>(n), c); };
    auto join = [](std::vector<Rgba> a, const std::vector<Rgba>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Rgba seven{7, 7, 7};
    return {
        {"data ends after the first line", rgb, {0xC4, 0xFF, 0xC4, 0xFF, 0xC4, 0xFF},
         join(repeat(kWhite, 4), repeat(kBlack, 8))},
        // Red and green of the first line arrive, blue never does: no pixel is complete.
        {"data ends inside a line", rgb, {0xC4, 0xFF, 0xC4, 0xFF}, repeat(kBlack, 12)},
        {"data ends inside a run marker", rgb, {0xC4, 0xFF, 0xC4, 0xFF, 0xC4, 0xFF, 0xC5}, join(repeat(kWhite, 4), repeat(kBlack, 8))},
        {"no pixel data, white palette entry 0", nibbles, {0xC0}, repeat(kBlack, 8)},
        // 0x12 = red, blue; the rest is missing.
        {"indexed data ends early", nibbles, {0x12, 0x12}, join({red, blue, red, blue}, repeat(kBlack, 4))},
        // One run of 63 bytes for two lines of 4: it fills both and writes nowhere else.
        {"run longer than the picture", grey8, {0xFF, 0x07, 0x01, 0x02}, repeat(seven, 8)},
        // A run crossing the end of a line carries on into the next line.
        {"run across a line end", grey8, {0x01, 0xC5, 0x07, 0x02, 0x03}, join({{1, 1, 1}, seven, seven, seven}, {seven, seven, {2, 2, 2}, {3, 3, 3}})},
        {"empty runs", grey8, {0xC0, 0x09, 0xC8, 0x07, 0xC0, 0x01}, repeat(seven, 8)},
    };
}

// Sizes of the pieces the pixel data is read in: from one byte, so that every code, run and line
// straddles the end of a piece, to all of a small file at once.
const std::size_t kPieceSizes[] = {1, 2, 3, 64, 129, 1000, kPcxPieceSize};

TEST(PcxReader, DamagedDataStaysInsideThePicture) {
    for (const DamageCase& c : DamageCases()) {
        const std::vector<std::uint8_t> bytes = WithData(c.header, c.data);
        for (const std::size_t piece : kPieceSizes) {
            const Bitmap decoded = ReadPcx(bytes.data(), bytes.size(), piece);
            ASSERT_TRUE(decoded) << c.name;
            Variant v{c.name, 0, c.header, c.expected};
            ExpectPicture(decoded.get(), v, "in pieces of " + std::to_string(piece));
        }
    }
}

// The palette of a 256-colour file sits at its end; a file whose pixels fall short must not
// read the palette as pixels, and still gets its colours.
TEST(PcxReader, ShortPixelDataKeepsTheEndPalette) {
    std::vector<std::uint8_t> palette(768, 255);  // white everywhere ...
    palette[3 * 9] = 10, palette[3 * 9 + 1] = 20, palette[3 * 9 + 2] = 30;  // ... but entry 9
    palette[3 * 200] = palette[3 * 200 + 1] = palette[3 * 200 + 2] = 0;     // and a black entry
    PcxPicture p = testing_support::MakeIndexed8Pcx(4, 2, std::vector<std::uint8_t>(8, 0), palette);
    std::vector<std::uint8_t> bytes = WithData(p, {0xC4, 0x09});  // the first line only
    bytes.push_back(0x0C);
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    const Bitmap decoded = ReadPcx(bytes.data(), bytes.size());
    const Rgba nine{10, 20, 30};
    Variant v{"short 256-colour", 8, p, {nine, nine, nine, nine, kBlack, kBlack, kBlack, kBlack}};
    ExpectPicture(decoded.get(), v, "from memory");
}

TEST(PcxReader, RefusesDepthsItCannotShow) {
    for (const auto& [bits, planes] : {std::pair{8, 2}, std::pair{4, 4}, std::pair{2, 3}, std::pair{4, 2}}) {
        PcxPicture p;
        p.bitsPerPixel = static_cast<std::uint8_t>(bits);
        p.planes = static_cast<std::uint8_t>(planes);
        p.width = 4;
        p.height = 2;
        p.pixels.assign(64, 1);
        const std::vector<std::uint8_t> bytes = EncodePcx(p);
        EXPECT_FALSE(ReadPcx(bytes.data(), bytes.size())) << bits << "x" << planes;
    }
}

// Long scan lines made by hand, so that whole lines take the decoder's fast paths and their
// ends the careful ones. Each case gives the decoded bytes of every scan line (all planes); the
// expected picture follows from them.
struct LongLineCase {
    const char* name;
    int bits, planes, width, height, bytesPerLine;
    std::function<std::uint8_t(int y, int i)> byte;  // byte i of decoded scan line y
    enum Layout { kPerPlane, kOneStream, kUncompressed } layout = kPerPlane;
    int cutLine = std::numeric_limits<int>::max(), cutBytes = 0;  // a short file: data ends there
};

std::uint8_t Noise(int y, int i) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(y * 7919 + i * 104729 + i * i) * 2654435761u) >> 24);
}

// Run-length codes the way writers make them, with no run crossing the end of a chunk: a plane's
// line for writers that encode plane by plane, the whole data for one that does not stop there.
void AppendRuns(const std::vector<std::uint8_t>& bytes, std::size_t chunk, std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t limit = std::min(bytes.size(), (i / chunk + 1) * chunk);
        std::size_t run = 1;
        while (i + run < limit && run < 63 && bytes[i + run] == bytes[i]) ++run;
        if (run > 1 || bytes[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(bytes[i]);
        i += run;
    }
}

std::vector<LongLineCase> LongLineCases() {
    auto literalsThenRun = [](int y, int i, int size) {  // the last 1 to 63 bytes of each plane are a run
        return i >= size - (1 + y % 63) ? static_cast<std::uint8_t>(0x80 + y) : static_cast<std::uint8_t>(Noise(y, i) % 0xC0);
    };
    auto runOf63 = [](int y, int i) {  // 63 equal bytes at a place that moves from line to line
        const int start = 3 + y * 5;
        if (i >= start && i < start + 63) return static_cast<std::uint8_t>(y % 2 ? 0xE7 : 0x41);
        return static_cast<std::uint8_t>(Noise(y, i) % 0xC0);
    };
    auto blocks = [](int y, int i) { return static_cast<std::uint8_t>((y * 300 + i) / 37 * 71); };  // 37 alike
    return {
        {"runs end exactly at line ends, 256 colours", 8, 1, 300, 70, 300, [=](int y, int i) { return literalsThenRun(y, i, 300); }},
        {"runs end exactly at plane ends, RGB", 8, 3, 150, 70, 150, [=](int y, int i) { return literalsThenRun(y, i % 150, 150); }},
        {"a run of 63", 8, 1, 400, 40, 400, runOf63},
        {"a run of 63, RGB", 8, 3, 333, 20, 334, [=](int y, int i) { return runOf63(y, i % 334); }},
        {"bytes of 0xC0 and above as runs of one", 8, 3, 200, 30, 200, Noise},
        {"odd bytes per line with padding, 256 colours", 8, 1, 301, 20, 303,
         [](int y, int i) { return i >= 301 ? std::uint8_t{0xF5} : Noise(y, i); }},
        {"odd bytes per line with padding, RGB", 8, 3, 99, 20, 101,
         [](int y, int i) { return i % 101 >= 99 ? std::uint8_t{0xF5} : Noise(y, i); }},
        {"odd bytes per line with padding, monochrome", 1, 1, 1001, 20, 127,
         [](int y, int i) { return i >= 126 ? std::uint8_t{0xF5} : Noise(y, i); }},
        {"uncompressed, 256 colours", 8, 1, 333, 20, 333, Noise, LongLineCase::kUncompressed},
        {"uncompressed, RGB", 8, 3, 200, 20, 200, Noise, LongLineCase::kUncompressed},
        {"runs across line ends, 256 colours", 8, 1, 250, 30, 250, blocks, LongLineCase::kOneStream},
        {"runs across line and plane ends, RGB", 8, 3, 100, 30, 100, blocks, LongLineCase::kOneStream},
        {"a short file, 256 colours", 8, 1, 300, 12, 300, Noise, LongLineCase::kPerPlane, 5, 123},
        {"a short file ending in the blue plane", 8, 3, 200, 12, 200, Noise, LongLineCase::kPerPlane, 5, 2 * 200 + 77},
        {"a short file ending in the green plane", 8, 3, 200, 12, 200, Noise, LongLineCase::kPerPlane, 5, 250},
        {"a short monochrome file", 1, 1, 1000, 12, 126, Noise, LongLineCase::kPerPlane, 7, 60},
    };
}

TEST(PcxReader, LongLinesDecodeExactly) {
    for (const LongLineCase& c : LongLineCases()) {
        PcxPicture header;
        header.bitsPerPixel = static_cast<std::uint8_t>(c.bits);
        header.planes = static_cast<std::uint8_t>(c.planes);
        header.width = c.width;
        header.height = c.height;
        header.bytesPerLine = c.bytesPerLine;
        header.encoding = c.layout == LongLineCase::kUncompressed ? 0 : 1;
        const std::size_t lineBytes = static_cast<std::size_t>(c.bytesPerLine) * c.planes;
        std::vector<std::vector<std::uint8_t>> lines(static_cast<std::size_t>(c.height));
        std::vector<std::uint8_t> stream;
        for (int y = 0; y < c.height && y <= c.cutLine; ++y) {
            const std::size_t kept = y < c.cutLine ? lineBytes : static_cast<std::size_t>(c.cutBytes);
            for (std::size_t i = 0; i < kept; ++i) lines[y].push_back(c.byte(y, static_cast<int>(i)));
            stream.insert(stream.end(), lines[y].begin(), lines[y].end());
        }
        std::vector<std::uint8_t> data;
        if (c.layout == LongLineCase::kUncompressed) data = stream;
        else AppendRuns(stream, c.layout == LongLineCase::kOneStream ? stream.size() : static_cast<std::size_t>(c.bytesPerLine), data);
        const std::vector<std::uint8_t> bytes = WithData(header, data);
        const std::size_t bpl = static_cast<std::size_t>(c.bytesPerLine);
        for (const std::size_t piece : kPieceSizes) {
            const Bitmap bitmap = ReadPcx(bytes.data(), bytes.size(), piece);
            ASSERT_TRUE(bitmap) << c.name;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const std::vector<std::uint8_t>& line = lines[static_cast<std::size_t>(y)];
                    const auto ux = static_cast<std::size_t>(x);
                    Rgba expected = kBlack;  // where the data does not reach
                    if (c.bits == 1 && ux / 8 < line.size()) expected = (line[ux / 8] >> (7 - x % 8)) & 1 ? kWhite : kBlack;
                    if (c.bits == 8 && c.planes == 1 && ux < line.size()) expected = {line[ux], line[ux], line[ux]};
                    if (c.planes == 3 && 2 * bpl + ux < line.size()) expected = {line[ux], line[bpl + ux], line[2 * bpl + ux]};
                    ASSERT_EQ(ColourAt(bitmap.get(), x, y), expected) << c.name << " at " << x << "," << y << ", pieces of " << piece;
                }
        }
    }
}

// The resolution in the header is kept where writers store dots per inch there; 4- and
// 16-colour files often hold the screen size instead (320 x 200) and keep the default of 72.
TEST(PcxReader, ResolutionFromTheHeader) {
    const struct {
        int bits, planes;
        unsigned dotsPerMetre;
    } cases[] = {{1, 1, 11811}, {8, 1, 11811}, {8, 3, 11811}, {2, 1, 2835}, {1, 4, 2835}, {8, 4, 2835}};
    for (const auto& c : cases) {
        PcxPicture p;
        p.bitsPerPixel = static_cast<std::uint8_t>(c.bits);
        p.planes = static_cast<std::uint8_t>(c.planes);
        p.width = 8;
        p.height = 2;
        p.pixels.assign(64, 0x11);
        std::vector<std::uint8_t> bytes = EncodePcx(p);
        bytes[12] = bytes[14] = 300 & 0xFF;  // 300 dots per inch
        bytes[13] = bytes[15] = 300 >> 8;
        const Bitmap bitmap = ReadPcx(bytes.data(), bytes.size());
        ASSERT_TRUE(bitmap) << c.bits << "x" << c.planes;
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(bitmap.get()), c.dotsPerMetre) << c.bits << "x" << c.planes;
        EXPECT_EQ(FreeImage_GetDotsPerMeterY(bitmap.get()), c.dotsPerMetre) << c.bits << "x" << c.planes;
    }
}

// A two-colour picture as netpbm writes one: 1 bit, one plane, its colours first in the header
// palette. Converted by the program it stays red and blue.
TEST(PcxReader, TwoColourFileConvertsToItsColours) {
    const int width = 32, height = 16;
    std::vector<int> bits;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bits.push_back(x < width / 2 ? 0 : 1);
    PcxPicture p = Indexed(1, 1, width, height, bits);
    p.palette16 = HeaderPalette({{255, 0, 0}, {0, 0, 255}});
    testing_support::TempDir work;
    testing_support::WriteFile(work / "two.pcx", EncodePcx(p));
    testing_support::RunOptions options;
    options.workingDirectory = work.path();
    testing_support::RunLumadex({"-q", "-i", "two.pcx", "--jpg-quality=100", "--jpg-chroma=none"}, options);
    const Bitmap jpeg(FreeImage_Load(FIF_JPEG, (work / "two.jpg").c_str(), JPEG_ACCURATE));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(BitmapDepth(jpeg), 24u);
    for (int y = 2; y < height - 2; y += 4)
        for (int x : {2, 9, 22, 29}) {
            const testing_support::Pixel c = testing_support::PixelAt(jpeg.get(), x, y);
            const testing_support::Pixel want = x < width / 2 ? testing_support::Pixel{255, 0, 0} : testing_support::Pixel{0, 0, 255};
            EXPECT_NEAR(c.r, want.r, 8) << x << "," << y;
            EXPECT_NEAR(c.g, want.g, 8) << x << "," << y;
            EXPECT_NEAR(c.b, want.b, 8) << x << "," << y;
        }
}

}  // namespace
