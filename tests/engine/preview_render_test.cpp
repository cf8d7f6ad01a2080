// The preview against a real conversion: the same settings give the same decoded pixels and a
// byte count equal to the written file's size; unreadable inputs and refused settings give a
// reason; a cancelled preview stops at a checkpoint; the conversion's pause leaves it alone.
#include <gtest/gtest.h>

#include <cstring>
#include <future>

#include "base/platform.h"
#include "drawing_fixtures.h"
#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/output_depth.h"
#include "engine/pipeline.h"
#include "engine/preview_render.h"
#include "engine/steps.h"
#include "engine/worker.h"
#include "settings/format_lists.h"
#include "settings/settings.h"
#include "support/support.h"

using namespace testing_support;

namespace {

// A photo-like picture: smooth gradients with a little noise, so that the encoder has detail
// to lose at a low quality.
PcxPicture PhotoLike(int width, int height) {
    // Fixed-seed linear congruential noise, taken from bits above 16 and reduced to -8..8. Red
    // follows x, green follows y and blue follows the diagonal from 60 upward. At x = 60 in a
    // 120-wide picture, red is 127 plus the noise.
    std::vector<std::uint8_t> rgb;
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = static_cast<int>((noise >> 16) % 17) - 8;
            rgb.push_back(static_cast<std::uint8_t>(std::clamp(x * 255 / width + n, 0, 255)));
            rgb.push_back(static_cast<std::uint8_t>(std::clamp(y * 255 / height + n, 0, 255)));
            rgb.push_back(static_cast<std::uint8_t>(std::clamp((x + y) * 128 / (width + height) + 60 + n, 0, 255)));
        }
    return MakeRgbPcx(width, height, rgb);
}

// Requires identical sizes and bit depths, then compares every scanline byte for byte with no
// tolerance. Matching width and depth mean both images have the same line length.
bool SamePixels(FIBITMAP* a, FIBITMAP* b) {
    if (FreeImage_GetWidth(a) != FreeImage_GetWidth(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b) ||
        FreeImage_GetBPP(a) != FreeImage_GetBPP(b))
        return false;
    const unsigned lineBytes = FreeImage_GetLine(a);
    for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y)
        if (std::memcmp(FreeImage_GetScanLine(a, static_cast<int>(y)), FreeImage_GetScanLine(b, static_cast<int>(y)), lineBytes) != 0)
            return false;
    return true;
}

// The mask uses width, height and the counter, so the preview's output path only matches the run's
// if both use the same size and %n%.
class PreviewRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drawing is started before any test draws a frame or text watermark.
        drawing_fixtures::StartDrawingForTests();
        CreateFormatLists();
        FillInputExtensionTable();
        FillOutputFormatTable();
        savedSettings = Settings;
        ResetSettings(true);
        Settings.advanced.filenameMask = "%filename%_%width%x%height%_%n%.%ext%";
        Job = ConversionJob{};
        Job.outputExtension = "jpg";
        Job.currentOutputFolder = out.path();
        Job.counter = 7;
        Job.randomNumber = 1;
    }
    void TearDown() override {
        Settings = savedSettings;
        Job = ConversionJob{};
    }
    // Copies the current Settings and Job counter and random number, so a preview and a run made
    // from the same state see the same inputs.
    PreviewRequest Request(const std::string& input) const {
        PreviewRequest request;
        request.settings = Settings;
        request.inputPath = input;
        request.outputExtension = "jpg";
        request.outputFolder = out.path();
        request.counter = Job.counter;
        request.randomNumber = Job.randomNumber;
        return request;
    }
    std::string Input(const std::vector<std::uint8_t>& bytes, const std::string& name = "photo.pcx") {
        WriteFile(in / name, bytes);
        return in / name;
    }
    TempDir in, out;
    ConversionSettings savedSettings;
};

// Each case resets the settings, applies its change, and only then builds the request so the
// change is carried in it. The same input then goes through a real conversion and a preview.
TEST_F(PreviewRenderTest, MatchesTheConvertedFileForEachSetting) {
    const std::string input = Input(EncodePcx(PhotoLike(120, 80)));
    const struct {
        const char* name;
        void (*apply)(ConversionSettings&);
    } cases[] = {
        {"no steps", [](ConversionSettings&) {}},
        {"rotation 90", [](ConversionSettings& s) { s.transform.doImageRotation = 1; s.transform.imageRotation = 90; }},
        {"resize to 50%", [](ConversionSettings& s) {
             s.transform.doImageResize = 1;
             s.transform.imageWidth = s.transform.imageHeight = 50;
             s.transform.imageWidthUnit = s.transform.imageHeightUnit = 1;
         }},
        {"frame", [](ConversionSettings& s) {
             s.frame.doFrame = 1;
             s.frame.solidLeft = s.frame.solidTop = 4;
             s.frame.solidRight = s.frame.solidBottom = 9;
             s.frame.solidLeftColor = s.frame.solidTopColor = "FF0000";
             s.frame.solidRightColor = s.frame.solidBottomColor = "0000FF";
             s.frame.solidOpacity = 200;
         }},
        {"text watermark", [](ConversionSettings& s) {
             s.watermark.doWatermark = 1;
             s.watermark.text = "%filename% %n%";
             s.watermark.font = "Arial";
             s.watermark.fontSize = 12;
             s.watermark.fontColor = "FFFFFF";
             s.watermark.backColor = "000000";
             s.watermark.textOpacity = s.watermark.backOpacity = 255;
             s.watermark.textPosition = 8;
             s.watermark.textXOffset = s.watermark.textYOffset = 10;
         }},
        {"greyscale", [](ConversionSettings& s) { s.adjustment.doImageGreyscale = 1; }},
        {"quality 40, 4:2:0", [](ConversionSettings& s) { s.output.jpgQuality = 40; s.output.jpgChroma = 2; }},
        {"progressive at 24 bits", [](ConversionSettings& s) { s.output.jpgSaveAs = 3; s.output.jpgBpp = 24; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings(true);
        Settings.advanced.filenameMask = "%filename%_%width%x%height%_%n%.%ext%";
        c.apply(Settings);
        const PreviewRequest request = Request(input);
        // The conversion as a run makes it.
        if (Settings.watermark.doWatermark == 1) {
            ASSERT_TRUE(LoadWatermarkFont());
        }
        PrepareOutput();
        FileWork file = FileWorkFromJob(input);
        ASSERT_TRUE(ConvertOneImage(file));
        FreeWatermarkFont();

        const PreviewResult preview = RenderPreview(request);
        ASSERT_EQ(preview.failure, PreviewFailure::None) << preview.detail;
        EXPECT_EQ(preview.outputPath, file.outputPath);
        // The preview's byte count must equal the size of the file the run wrote.
        EXPECT_EQ(static_cast<std::int64_t>(preview.byteCount), FileSize(file.outputPath));
        Bitmap written = LoadPicture(file.outputPath);
        ASSERT_TRUE(written && preview.output);
        EXPECT_TRUE(SamePixels(written.get(), preview.output.get()));
        EXPECT_EQ(preview.inputWidth, 120);
        EXPECT_EQ(preview.inputHeight, 80);
        EXPECT_EQ(preview.inputDepth, 24);
        EXPECT_EQ(preview.outputWidth, static_cast<int>(FreeImage_GetWidth(written.get())));
        EXPECT_EQ(preview.outputHeight, static_cast<int>(FreeImage_GetHeight(written.get())));
        EXPECT_EQ(preview.outputDepth, file.targetDepth);
        // withInput was left false, so no input picture is handed back.
        EXPECT_FALSE(preview.input);  // not asked for
    }
}

// Rotating 30x20 by 90 degrees gives an output 20 wide, while the returned input keeps its width
// of 30.
TEST_F(PreviewRenderTest, HandsBackTheInputWhenAskedFor) {
    PreviewRequest request = Request(Input(EncodePcx(PhotoLike(30, 20))));
    request.withInput = true;
    request.settings.transform.doImageRotation = 1;
    request.settings.transform.imageRotation = 90;
    const PreviewResult preview = RenderPreview(request);
    ASSERT_EQ(preview.failure, PreviewFailure::None);
    ASSERT_TRUE(preview.input);
    EXPECT_EQ(FreeImage_GetWidth(preview.input.get()), 30u);
    EXPECT_EQ(preview.outputWidth, 20);
}

// The decode scale halves from 400 to 200, 100 and 50 and stops at the smallest width that is
// still at least fitWithin. So 300 gives 400 because 200 would not cover it, and 60 gives 100. A
// fitWithin of 0 means no fitting.
TEST_F(PreviewRenderTest, AFittedViewDecodesAtAReducedScaleThatStillCoversIt) {
    PreviewRequest request = Request(Input(EncodePcx(PhotoLike(400, 240))));
    const PreviewResult whole = RenderPreview(request);
    const struct {
        int fitWithin, width;
    } cases[] = {{0, 400}, {1000, 400}, {300, 400}, {200, 200}, {100, 100}, {60, 100}, {50, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fitWithin);
        request.fitWithin = c.fitWithin;
        const PreviewResult fitted = RenderPreview(request);
        ASSERT_EQ(fitted.failure, PreviewFailure::None);
        ASSERT_TRUE(fitted.output);
        EXPECT_EQ(static_cast<int>(FreeImage_GetWidth(fitted.output.get())), c.width);
        // What is reported is the file: its size, its bytes.
        EXPECT_EQ(fitted.outputWidth, 400);
        EXPECT_EQ(fitted.byteCount, whole.byteCount);
    }
}

// 300 bytes of 0x41 is not a PCX picture. In the width case only the height is set, so the width
// stays 0. withInput is set in every case, yet no input may come back on failure.
TEST_F(PreviewRenderTest, GivesTheReasonInsteadOfAPicture) {
    const std::string garbage = Input(std::vector<std::uint8_t>(300, 0x41), "garbage.pcx");
    const std::string good = Input(EncodePcx(PhotoLike(16, 16)));
    const struct {
        const char* name;
        std::string input;
        void (*apply)(ConversionSettings&);
        PreviewFailure failure;
    } cases[] = {
        {"no input", "", [](ConversionSettings&) {}, PreviewFailure::NoInput},
        {"missing file", in / "missing.pcx", [](ConversionSettings&) {}, PreviewFailure::CannotOpen},
        {"a folder", in.path(), [](ConversionSettings&) {}, PreviewFailure::CannotOpen},
        {"not a PCX picture", garbage, [](ConversionSettings&) {}, PreviewFailure::NotReadable},
        {"escaping mask", good, [](ConversionSettings& s) { s.advanced.filenameMask = "../%filename%.%ext%"; },
         PreviewFailure::InvalidMask},
        {"width 0", good, [](ConversionSettings& s) { s.transform.doImageResize = 1; s.transform.imageHeight = 5; },
         PreviewFailure::InvalidWidth},
        {"no watermark image", good, [](ConversionSettings& s) { s.watermark.doWatermark = 2; s.watermark.image = ""; },
         PreviewFailure::WatermarkImageEmpty},
        {"font not installed", good, [](ConversionSettings& s) {
             s.watermark.doWatermark = 1;
             s.watermark.text = "x";
             s.watermark.font = "No Such Family Anywhere";
             s.watermark.fontSize = 12;
         }, PreviewFailure::FontNotInstalled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewRequest request = Request(c.input);
        request.withInput = true;
        c.apply(request.settings);
        const PreviewResult preview = RenderPreview(request);
        EXPECT_EQ(preview.failure, c.failure);
        EXPECT_FALSE(preview.output);
        EXPECT_FALSE(preview.input);
    }
    // The slot the failed font load took is free again: a run can load its font.
    Settings.watermark.doWatermark = 1;
    Settings.watermark.font = "Arial";
    Settings.watermark.fontSize = 12;
    EXPECT_TRUE(LoadWatermarkFont());
    FreeWatermarkFont();
}

// Returning false from the callback cancels. The last step seen must be the one cancelled at,
// which shows the preview asked for no checkpoint after it.
TEST_F(PreviewRenderTest, StopsAtTheCheckpointWhereItIsCancelled) {
    const std::string input = Input(EncodePcx(PhotoLike(40, 30)));
    for (const WorkerStep at : {WorkerStep::Loaded, WorkerStep::Transformed, WorkerStep::Drawn, WorkerStep::BeforeSave}) {
        std::vector<WorkerStep> seen;
        const PreviewResult preview = RenderPreview(Request(input), [&](WorkerStep step) {
            seen.push_back(step);
            return step != at;
        });
        EXPECT_EQ(preview.failure, PreviewFailure::Cancelled);
        EXPECT_FALSE(preview.output);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), at);  // asked no further
    }
}

// The conversion worker is held and paused at Loaded. The preview runs on another thread and must
// finish within 20 seconds anyway. The worker is resumed and released before the assertion so a
// failure cannot leave it paused.
TEST_F(PreviewRenderTest, TheConversionsHoldDoesNotStopThePreview) {
    const std::string input = Input(EncodePcx(PhotoLike(20, 20)));
    HoldWorkerAt(WorkerStep::Loaded);
    PauseWorker();
    const PreviewRequest request = Request(input);
    auto done = std::async(std::launch::async, [&] { return RenderPreview(request).failure; });
    const bool finished = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    ResumeWorker();
    ReleaseWorker();
    ASSERT_TRUE(finished);
    EXPECT_EQ(done.get(), PreviewFailure::None);
}

// The preview blocks at the Adjusted checkpoint while it holds the font slot. A run's
// LoadWatermarkFont on another thread must still be waiting after 200 ms, and it may only finish
// once the preview is released.
TEST_F(PreviewRenderTest, ARunWaitsForTheFontSlotWhileAPreviewDrawsWithIt) {
    PreviewRequest request = Request(Input(EncodePcx(PhotoLike(40, 30))));
    request.settings.watermark.doWatermark = 1;
    request.settings.watermark.text = "x";
    request.settings.watermark.font = "Arial";
    request.settings.watermark.fontSize = 12;
    // The preview holds the slot while it waits at a checkpoint.
    std::promise<void> reached, release;
    std::shared_future<void> released = release.get_future().share();
    auto preview = std::async(std::launch::async, [&] {
        return RenderPreview(request, [&](WorkerStep step) {
                   if (step == WorkerStep::Adjusted) {
                       reached.set_value();
                       released.wait();
                   }
                   return true;
               }).failure;
    });
    reached.get_future().wait();
    // LoadWatermarkFont reads the global Settings, so the run is given the preview's watermark
    // settings.
    Settings.watermark = request.settings.watermark;
    auto run = std::async(std::launch::async, [] {
        const bool loaded = LoadWatermarkFont();
        FreeWatermarkFont();
        return loaded;
    });
    EXPECT_EQ(run.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    release.set_value();
    EXPECT_EQ(preview.get(), PreviewFailure::None);
    EXPECT_TRUE(run.get());
    // While a run holds the slot, the preview says so instead of drawing with the run's font.
    ASSERT_TRUE(LoadWatermarkFont());
    EXPECT_EQ(RenderPreview(request).failure, PreviewFailure::FontBusy);
    FreeWatermarkFont();
    EXPECT_EQ(RenderPreview(request).failure, PreviewFailure::None);
}

}  // namespace
