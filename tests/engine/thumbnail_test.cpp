// Thumbnails: the size a picture is reduced to, the box reduction done while the file is
// decoded (against the exact area average of the whole decoded picture), two-colour scans that
// come out grey, and files that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/box_reducer.h"
#include "engine/pcx_reader.h"
#include "engine/pcx_thumbnail.h"
#include "support/support.h"

namespace {

using namespace testing_support;

// A small picture as a FreeImage bitmap, for comparing it with one.
Bitmap AsBitmap(const SmallPicture& p) {
    Bitmap bitmap(FreeImage_Allocate(static_cast<int>(p.width), static_cast<int>(p.height), 8 * static_cast<int>(p.channels),
                                     FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    constexpr unsigned kOrder[4] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
    for (unsigned y = 0; y < p.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(p.height - 1 - y));
        for (unsigned x = 0; x < p.width; ++x)
            for (unsigned k = 0; k < p.channels; ++k)
                line[x * p.channels + kOrder[k]] = p.pixels[(static_cast<std::size_t>(y) * p.width + x) * p.channels + k];
    }
    return bitmap;
}

// Encodes the picture to PCX bytes, then reads it back as a thumbnail of the given size.
// EXPECT_TRUE only records a failed read, so the caller still gets a default-constructed thumbnail
// and its own checks then fail.
PcxThumbnail Thumbnail(const PcxPicture& picture, unsigned size) {
    const std::vector<std::uint8_t> bytes = EncodePcx(picture);
    PcxThumbnail thumbnail;
    EXPECT_TRUE(ReadPcxThumbnail(bytes.data(), bytes.size(), size, thumbnail));
    return thumbnail;
}

// Photo-like content: smooth shading with fine detail on top.
std::vector<std::uint8_t> PhotoLike(int width, int height) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // detail runs from 0 to 48 in steps of 3: (x*7 + y*13) % 17 is 0..16. At x=1, y=1 it
            // is (7+13)%17 = 3, so 9. For positive sizes, red stays at most 199+48, green at most
            // 219+24 and blue below 200, so the % 256 never wraps.
            const int detail = ((x * 7 + y * 13) % 17) * 3;
            rgb.push_back(static_cast<std::uint8_t>((x * 200 / width + detail) % 256));
            rgb.push_back(static_cast<std::uint8_t>((y * 220 / height + detail / 2) % 256));
            rgb.push_back(static_cast<std::uint8_t>(((x + y) * 150 / (width + height) + 50) % 256));
        }
    return rgb;
}

// The longer side becomes the square's size and the other is scaled in proportion: 640x480 in 256
// gives 256 and 480*256/640 = 192. A picture already inside the square keeps its size (100x50). A
// side never drops below 1: 1000x3 in 128 gives 3*128/1000 = 0.384, held at 1.
TEST(Thumbnail, FitsWithinTheSquareKeepsTheAspectAndNeverEnlarges) {
    struct Case {
        unsigned width, height, size, fitWidth, fitHeight;
    };
    for (const Case c : std::vector<Case>{{640, 480, 256, 256, 192},
                                          {480, 640, 256, 192, 256},
                                          {300, 300, 256, 256, 256},
                                          {100, 50, 256, 100, 50},
                                          {256, 256, 256, 256, 256},
                                          {65535, 1, 128, 128, 1},
                                          {1, 65535, 128, 1, 128},
                                          {1000, 3, 128, 128, 1},
                                          {1, 1, 1, 1, 1},
                                          {7, 5, 1, 1, 1}}) {
        // Both start at 0, so a FitWithin that leaves them unset fails the check instead of
        // comparing garbage.
        unsigned w = 0, h = 0;
        FitWithin(c.width, c.height, c.size, w, h);
        EXPECT_EQ(w, c.fitWidth) << c.width << "x" << c.height << " in " << c.size;
        EXPECT_EQ(h, c.fitHeight) << c.width << "x" << c.height << " in " << c.size;
    }
}

TEST(Thumbnail, WideTallAndOnePixelPicturesKeepTheirShape) {
    struct Case {
        const char* name;
        int width, height;
        unsigned size, thumbWidth, thumbHeight;
    };
    // 1000x10 in 128 gives 10*128/1000 = 1.28, so 1 row; 12x900 in 64 gives 12*64/900 ≈ 0.85, held
    // at 1 column. 40x30 already fits and is not enlarged.
    for (const Case c : std::vector<Case>{{"wide", 1000, 10, 128, 128, 1},
                                          {"tall", 12, 900, 64, 1, 64},
                                          {"one pixel", 1, 1, 256, 1, 1},
                                          {"small", 40, 30, 256, 40, 30}}) {
        SCOPED_TRACE(c.name);
        const PcxThumbnail t = Thumbnail(MakeRgbPcx(c.width, c.height, PhotoLike(c.width, c.height)), c.size);
        // t.width and t.height hold the source picture's size; t.picture holds the reduced one.
        EXPECT_EQ(t.width, static_cast<unsigned>(c.width));
        EXPECT_EQ(t.height, static_cast<unsigned>(c.height));
        EXPECT_EQ(t.picture.width, c.thumbWidth);
        EXPECT_EQ(t.picture.height, c.thumbHeight);
        // Pixels are packed three bytes each, with no row padding.
        EXPECT_EQ(t.picture.pixels.size(), std::size_t{c.thumbWidth} * c.thumbHeight * 3);
    }
    // A single pixel keeps its colour.
    const PcxThumbnail dot = Thumbnail(MakeRgbPcx(1, 1, {200, 100, 50}), 256);
    // A one-pixel picture is not blended with anything, so its colour must come back exactly.
    EXPECT_EQ(dot.picture.pixels, (std::vector<std::uint8_t>{200, 100, 50}));
}

// Every kind of file the decoder reads, reduced while decoded, against the whole decoded picture
// reduced by the exact area average; a picture that fits comes out exactly as decoded.
TEST(Thumbnail, ReducedWhileDecodedAsTheBoxFilterReducesTheWholePicture) {
    const std::string fixtures = std::string(LUMADEX_SOURCE_DIR) + "/tests/fixtures/pcx/";
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const char* name : {"cga", "indexed256", "mono", "packed16", "planar16", "planes2", "planes3", "rgb", "rgba"}) {
        const std::string text = ReadFile(fixtures + name + ".pcx");
        files.emplace_back(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Besides the fixtures, a generated 613x419 picture, whose sides the reduction sizes do not
    // divide evenly, and a generated test card.
    files.emplace_back("photo-like 24-bit", EncodePcx(MakeRgbPcx(613, 419, PhotoLike(613, 419))));
    files.emplace_back("test card", EncodePcx(MakeTestCard(800, 600)));
    for (const auto& [name, bytes] : files) {
        // The whole picture, decoded at full size, is the reference that every thumbnail of this
        // file is compared with.
        const Bitmap whole = ReadPcx(bytes.data(), bytes.size());
        ASSERT_TRUE(whole) << name;
        const unsigned width = BitmapWidth(whole), height = BitmapHeight(whole);
        for (const unsigned size : {256u, 128u, 37u, 1u}) {
            SCOPED_TRACE(name + " at " + std::to_string(size));
            PcxThumbnail t;
            ASSERT_TRUE(ReadPcxThumbnail(bytes.data(), bytes.size(), size, t));
            // The thumbnail has four channels exactly when the full decode is 32 bits; every other
            // depth comes out as RGB.
            EXPECT_EQ(t.picture.channels, BitmapDepth(whole) == 32 ? 4u : 3u);
            // The exact area average of the full picture also fixes the size the thumbnail must
            // have.
            const Bitmap reference = BoxReducedToFit(whole.get(), size);
            const Bitmap thumbnail = AsBitmap(t.picture);
            ASSERT_EQ(t.picture.width, BitmapWidth(reference));
            ASSERT_EQ(t.picture.height, BitmapHeight(reference));
            // A picture that fits is not reduced, so it must match bit for bit (infinite PSNR
            // means zero error). Reduced pictures may differ by rounding, but must stay above 45
            // dB. At size 1 every file reduces to a single pixel.
            if (width <= size && height <= size)
                EXPECT_EQ(Psnr(thumbnail.get(), reference.get()), std::numeric_limits<double>::infinity());
            else
                EXPECT_GT(Psnr(thumbnail.get(), reference.get()), 45);
        }
    }
}

// A scan of fine black-and-white detail (a checkerboard of single pixels, and lines one pixel
// apart) comes out as an even grey: sampling would give black and white noise.
TEST(Thumbnail, ATwoColourScanComesOutGrey) {
    for (const int period : {1, 2, 3}) {
        const int width = 1700, height = 2200;
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bits[static_cast<std::size_t>(y) * width + x] = ((x / period + y / period) % 2) != 0;
        const PcxThumbnail t = Thumbnail(MakeMonoPcx(width, height, bits), 128);
        // 2200 is the longer side, so height is 128 and width is 1700*128/2200 = 98.9, which
        // rounds to 99; truncating would give 98.
        ASSERT_EQ(t.picture.width, 99u);
        ASSERT_EQ(t.picture.height, 128u);
        // Half the pixels are set, so each box averages to about half way; 110..145 leaves room
        // for boxes whose pixel counts come out uneven (2200/128 ≈ 17.2 rows per box).
        int darkest = 255, lightest = 0;
        for (std::size_t i = 0; i < t.picture.pixels.size(); i += 3) {
            // Red equal to green shows the pixel is grey rather than tinted.
            EXPECT_EQ(t.picture.pixels[i], t.picture.pixels[i + 1]);
            darkest = std::min<int>(darkest, t.picture.pixels[i]);
            lightest = std::max<int>(lightest, t.picture.pixels[i]);
        }
        EXPECT_GE(darkest, 110) << "period " << period;
        EXPECT_LE(lightest, 145) << "period " << period;
    }
}

TEST(Thumbnail, FilesThatCannotBeReadAndSizesOutOfRangeAreRefused) {
    const std::vector<std::uint8_t> good = EncodePcx(MakeTestCard(16, 16));
    PcxThumbnail t;
    EXPECT_TRUE(ReadPcxThumbnail(good.data(), good.size(), 16, t));
    // A size of 0 or one past kMaxThumbnailSize is refused even for a good file.
    EXPECT_FALSE(ReadPcxThumbnail(good.data(), good.size(), 0, t));
    EXPECT_FALSE(ReadPcxThumbnail(good.data(), good.size(), kMaxThumbnailSize + 1, t));
    // A length of 0 or 100 bytes is too short for the header, so the read fails before any pixels.
    EXPECT_FALSE(ReadPcxThumbnail(good.data(), 0, 16, t));
    EXPECT_FALSE(ReadPcxThumbnail(good.data(), 100, 16, t));  // part of the header
    std::vector<std::uint8_t> notPcx = good;
    // The first byte is replaced so it no longer matches a PCX header.
    notPcx[0] = 'P';
    EXPECT_FALSE(ReadPcxThumbnail(notPcx.data(), notPcx.size(), 16, t));
}

// A file whose data ends early still gives its whole picture, the missing part black.
TEST(Thumbnail, AFileThatEndsEarlyGivesThePictureWithTheRestBlack) {
    PcxPicture picture = MakeRgbPcx(400, 400, std::vector<std::uint8_t>(400 * 400 * 3, 255));
    // Encoding 0 stores rows uncompressed, so each row is 400*3 = 1200 bytes and the cut point can
    // be computed.
    picture.encoding = 0;
    std::vector<std::uint8_t> bytes = EncodePcx(picture);
    // 128 header bytes plus 200 rows of 1200 bytes keep the top half of the 400 rows.
    bytes.resize(128 + 1200 * 200);  // the top half
    PcxThumbnail t;
    ASSERT_TRUE(ReadPcxThumbnail(bytes.data(), bytes.size(), 100, t));
    ASSERT_EQ(t.picture.height, 100u);
    // In the 100x100 thumbnail, row 10 comes from the kept white half and row 90 from the missing
    // half, which reads as 0. The index is the red byte of pixel (50, y).
    EXPECT_EQ(t.picture.pixels[3 * (10 * 100 + 50)], 255);
    EXPECT_EQ(t.picture.pixels[3 * (90 * 100 + 50)], 0);
}

}  // namespace
