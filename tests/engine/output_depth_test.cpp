// Output depth and save flags: PrepareOutput, SaveFlags and the depth conversions.
#include <gtest/gtest.h>

#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/output_depth.h"
#include "engine/steps.h"
#include "settings/settings.h"

#include <cstring>
#include <random>

namespace {

// Fixture for tests that change the global Settings and Job: it builds the format tables, then
// puts both globals back after each test so one case cannot leak into the next.
class OutputDepthTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFormatLists();
        FillOutputFormatTable();
        // The settings are saved before the JPEG fields below are overwritten, so TearDown
        // restores what was there before the test.
        savedSettings = Settings;
        Job = ConversionJob{};
        Job.outputExtension = "jpg";
        Settings.output.jpgQuality = 95;
        Settings.output.jpgChroma = 0;
        Settings.output.jpgSaveAs = 0;
        // jpgBpp 0 is the value that PrepareOutputFillsTheJobForJpeg expects to give target depth
        // 0 with automatic depth on.
        Settings.output.jpgBpp = 0;
    }
    void TearDown() override {
        Settings = savedSettings;
        Job = ConversionJob{};
    }
    ConversionSettings savedSettings;
};

// Each row is quality, chroma code, save-as code and the expected flag word. The rows with codes 9
// and -1 show that codes outside the known set add no bits, so only the quality is left.
TEST_F(OutputDepthTest, SaveFlagsCombineQualityChromaAndSaveAs) {
    const struct { int quality, chroma, saveAs, flags; } cases[] = {
        {95, 0, 0, 65631},  // the defaults: 95 | 4:4:4
        {80, 2, 3, 24656},  // 80 | 4:2:0 | progressive
        {50, 1, 1, 50 | JPEG_SUBSAMPLING_422 | JPEG_BASELINE},
        {50, 3, 2, 50 | JPEG_SUBSAMPLING_411 | JPEG_OPTIMIZE},
        {70, 9, 9, 70},  // codes without a flag add nothing
        {1, -1, -1, 1},
    };
    for (const auto& c : cases) {
        Settings.output.jpgQuality = c.quality;
        Settings.output.jpgChroma = c.chroma;
        Settings.output.jpgSaveAs = c.saveAs;
        // All rows run inside one test, so the message names the failing row.
        EXPECT_EQ(SaveFlags(), c.flags) << c.quality << "/" << c.chroma << "/" << c.saveAs;
    }
}

// With jpgBpp 0 the job gets no fixed depth and the automatic choice. After jpgBpp is set to 8, a
// second call on the same Job must replace both fields.
TEST_F(OutputDepthTest, PrepareOutputFillsTheJobForJpeg) {
    PrepareOutput();
    EXPECT_EQ(Job.outputFormatId, FIF_JPEG);
    EXPECT_EQ(Job.targetDepth, 0);
    EXPECT_EQ(Job.automaticDepth, 1);
    EXPECT_EQ(Job.saveFlags, 65631);

    Settings.output.jpgBpp = 8;
    PrepareOutput();
    EXPECT_EQ(Job.targetDepth, 8);
    EXPECT_EQ(Job.automaticDepth, 0);
}

// A picture of the given depth, black but for one pixel of the given colour. Deep pictures are
// 16-bit-per-channel RGB.
Bitmap PictureWithPixel(int depth, BYTE red, BYTE green, BYTE blue) {
    // A 48-bit picture needs the FIT_RGB16 type. Each 8-bit value is scaled by 257 so that 0..255
    // spans 0..65535; for example, 200 becomes 51400.
    if (depth == 48) {
        Bitmap bitmap(FreeImage_AllocateT(FIT_RGB16, 4, 3));
        auto* pixel = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap.get(), 1)) + 2;
        *pixel = FIRGB16{static_cast<WORD>(red * 257), static_cast<WORD>(green * 257), static_cast<WORD>(blue * 257)};
        return bitmap;
    }
    Bitmap bitmap(FreeImage_Allocate(4, 3, depth));
    // At 8 bits or fewer no pixel is written, so the colour arguments are ignored and the bitmap
    // stays as allocated.
    if (depth > 8) {
        RGBQUAD colour{blue, green, red, 255};
        FreeImage_SetPixelColor(bitmap.get(), 2, 1, &colour);
    }
    return bitmap;
}

// Source depth is the depth as loaded and bitmap depth is the depth after the steps. The target is
// what ConvertToOutputDepth picks when the file's target is 0. For example, "8-bit made 24-bit,
// still grey" gives 8, but the same case with a red pixel gives 24, unless the greyscale or
// threshold step is switched on.
TEST_F(OutputDepthTest, AutomaticDepthFollowsTheLoadedDepthUnlessAStepAddedColour) {
    const struct {
        const char* name;
        int sourceDepth, bitmapDepth;
        bool colour, greyscale, threshold;
        int target;
    } cases[] = {
        {"1-bit as loaded", 1, 1, false, false, false, 8},
        {"4-bit as loaded", 4, 4, false, false, false, 8},
        {"8-bit as loaded", 8, 8, false, false, false, 8},
        {"24-bit as loaded", 24, 24, true, false, false, 24},
        {"32-bit as loaded", 32, 32, true, false, false, 24},
        {"8-bit made 24-bit, still grey", 8, 24, false, false, false, 8},
        {"8-bit made 24-bit with colour", 8, 24, true, false, false, 24},
        {"1-bit made 32-bit with colour", 1, 32, true, false, false, 24},
        {"4-bit made 48-bit with colour", 4, 48, true, false, false, 24},
        {"colour after the greyscale step", 8, 24, true, true, false, 8},
        {"colour after the threshold step", 8, 24, true, false, true, 8},
        {"24-bit as loaded with the greyscale step", 24, 24, true, true, false, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings.adjustment.doImageGreyscale = c.greyscale ? 1 : 0;
        Settings.adjustment.doImageThreshold = c.threshold ? 1 : 0;
        FileWork file;  // target depth 0: chosen per picture
        file.sourceDepth = c.sourceDepth;
        // Grey level 90 is used for both channels of the plain picture and for the palette check
        // below.
        const BYTE level = 90;
        Bitmap in = c.colour ? PictureWithPixel(c.bitmapDepth, 200, 30, 40)
                             : PictureWithPixel(c.bitmapDepth, level, level, level);
        Bitmap out = ConvertToOutputDepth(std::move(in), file);
        EXPECT_EQ(file.targetDepth, c.target);
        ASSERT_TRUE(out);
        EXPECT_EQ(static_cast<int>(FreeImage_GetBPP(out.get())), c.target);
        // Only a picture that already held true colour can be checked for 200, 30, 40 surviving
        // the conversion.
        if (c.target == 24 && c.bitmapDepth >= 24) {
            RGBQUAD pixel{};
            FreeImage_GetPixelColor(out.get(), 2, 1, &pixel);
            EXPECT_EQ(pixel.rgbRed, 200);
            EXPECT_EQ(pixel.rgbGreen, 30);
            EXPECT_EQ(pixel.rgbBlue, 40);
        }
        if (c.target == 8 && c.bitmapDepth > 8 && !c.colour) {
            // a grey picture keeps its grey levels exactly
            BYTE index = 0;
            // The grey pixel is read back through its palette index. Its entry must hold 90, not
            // merely some grey.
            ASSERT_TRUE(FreeImage_GetPixelIndex(out.get(), 2, 1, &index));
            EXPECT_EQ(FreeImage_GetPalette(out.get())[index].rgbRed, level);
        }
    }
}

// Every source depth 8, 24 and 32 goes to every listed target. The width must stay 5 through each
// conversion.
TEST_F(OutputDepthTest, FixedDepthsConvertByTheTable) {
    const int targets[] = {1, 4, 8, 16, 24, 32, 48, 96};
    for (const int from : {8, 24, 32}) {
        for (const int target : targets) {
            FileWork file;
            file.targetDepth = target;
            Bitmap out = ConvertToOutputDepth(Bitmap(FreeImage_Allocate(5, 4, from)), file);
            ASSERT_TRUE(out) << from << " to " << target;
            EXPECT_EQ(static_cast<int>(FreeImage_GetBPP(out.get())), target) << from << " to " << target;
            EXPECT_EQ(FreeImage_GetWidth(out.get()), 5u);
        }
    }
}

// When the target equals the bitmap's depth, the same FIBITMAP pointer comes back, so no new
// bitmap is made.
TEST_F(OutputDepthTest, SameDepthHandsTheBitmapOnUnchanged) {
    FileWork file;
    file.targetDepth = 24;
    Bitmap in(FreeImage_Allocate(5, 4, 24));
    FIBITMAP* raw = in.get();
    Bitmap out = ConvertToOutputDepth(std::move(in), file);
    EXPECT_EQ(out.get(), raw);
}

// A target of 12 bits is not among the table's depths and gives an empty Bitmap. A null input with
// a valid target does the same.
TEST_F(OutputDepthTest, UnknownDepthOrNoBitmapGivesNone) {
    FileWork file;
    file.targetDepth = 12;
    EXPECT_FALSE(ConvertToOutputDepth(Bitmap(FreeImage_Allocate(5, 4, 24)), file));
    file.targetDepth = 24;
    EXPECT_FALSE(ConvertToOutputDepth(nullptr, file));
}

// A 1-bit picture goes to 8 bits through the program's own widening; it must give exactly what
// FreeImage_ConvertTo8Bits gives: pixels, the whole palette, resolution and metadata.
TEST_F(OutputDepthTest, OneBitToEightIsFreeImagesConversionBitForBit) {
    // Widths 33, 9, 7 and 1 leave a partly used last byte on each line, while 64 uses whole bytes
    // only.
    struct Case {
        const char* name;
        RGBQUAD colours[2];
        unsigned width, height;
    };
    const Case cases[] = {
        {"black and white", {{0, 0, 0, 0}, {255, 255, 255, 0}}, 33, 3},
        {"white and black", {{255, 255, 255, 0}, {0, 0, 0, 0}}, 9, 2},
        {"two colours", {{10, 20, 30, 0}, {200, 100, 50, 0}}, 16, 1},
        {"one column", {{0, 0, 0, 0}, {255, 255, 255, 0}}, 1, 5},
        {"seven columns", {{40, 40, 40, 0}, {0, 0, 255, 0}}, 7, 4},
        {"whole bytes", {{0, 0, 0, 0}, {255, 255, 255, 0}}, 64, 2},
    };
    // A fixed seed makes the random pixel bits the same on every run.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        Bitmap in(FreeImage_Allocate(static_cast<int>(c.width), static_cast<int>(c.height), 1));
        ASSERT_TRUE(in);
        std::memcpy(FreeImage_GetPalette(in.get()), c.colours, sizeof c.colours);
        FreeImage_SetDotsPerMeterX(in.get(), 1181);
        FreeImage_SetDotsPerMeterY(in.get(), 2362);
        FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, in.get(), "Comment", "kept");
        for (unsigned y = 0; y < c.height; ++y) {
            BYTE* line = FreeImage_GetScanLine(in.get(), static_cast<int>(y));
            // The whole pitch is filled, padding bytes included, so bits past the last pixel are
            // random too.
            for (unsigned x = 0; x < FreeImage_GetPitch(in.get()); ++x) line[x] = static_cast<BYTE>(random());
        }
        // The reference is made from in before in is moved into ConvertToOutputDepth.
        Bitmap expected(FreeImage_ConvertTo8Bits(in.get()));
        FileWork file;
        file.targetDepth = 8;
        Bitmap out = ConvertToOutputDepth(std::move(in), file);
        ASSERT_TRUE(out && expected) << c.name;
        ASSERT_EQ(FreeImage_GetBPP(out.get()), 8u) << c.name;
        // All 256 entries are compared, not only the two colours the picture uses.
        EXPECT_EQ(std::memcmp(FreeImage_GetPalette(out.get()), FreeImage_GetPalette(expected.get()), 256 * sizeof(RGBQUAD)), 0)
            << c.name;
        // Only width bytes of each line are compared, because the bytes after them on an 8-bit
        // line are padding.
        for (unsigned y = 0; y < c.height; ++y)
            EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(out.get(), static_cast<int>(y)),
                                  FreeImage_GetScanLine(expected.get(), static_cast<int>(y)), c.width),
                      0)
                << c.name << ", line " << y;
        EXPECT_EQ(FreeImage_GetColorType(out.get()), FreeImage_GetColorType(expected.get())) << c.name;
        // These are the resolutions set on the input above, so they must be carried over.
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(out.get()), 1181u) << c.name;
        EXPECT_EQ(FreeImage_GetDotsPerMeterY(out.get()), 2362u) << c.name;
        EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_COMMENTS, out.get()),
                  FreeImage_GetMetadataCount(FIMD_COMMENTS, expected.get()))
            << c.name;
        EXPECT_EQ(FreeImage_GetTransparencyCount(out.get()), FreeImage_GetTransparencyCount(expected.get())) << c.name;
    }
}

}  // namespace
