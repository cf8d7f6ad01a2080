// The shared PCX corpus and the regression inputs through `lumadex --thumbnail`: every valid file
// at 128 and 256 pixels against its reference picture reduced the same way (the exact area
// average), every malformed or regression input ending quickly, with a thumbnail or refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/support.h"

using namespace testing_support;

namespace {

RunResult Thumbnail(const std::string& input, const std::string& output, unsigned size) {
    RunOptions options;
    options.timeoutSeconds = 10;
    return RunLumadex({"--thumbnail", input, output, std::to_string(size)}, options);
}

TEST(ThumbnailCorpus, ValidFilesAgreeWithTheirReferencesReducedTheSameWay) {
    if (CorpusDir().empty()) GTEST_SKIP() << "PCX corpus not present";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir() + "valid")) {
        if (entry.path().extension() != ".pcx") continue;
        ++files;
        const std::string name = entry.path().stem().string();
        const Bitmap reference = LoadPicture(CorpusDir() + "valid/" + name + ".png");
        ASSERT_TRUE(reference) << name;
        for (const unsigned size : {128u, 256u}) {
            SCOPED_TRACE(name + " at " + std::to_string(size));
            TempDir work;
            const RunResult result = Thumbnail(entry.path().string(), work / "t.png", size);
            ASSERT_FALSE(result.timedOut);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_LT(result.seconds, 1.0);
            const Bitmap thumbnail = LoadPicture(work / "t.png");
            ASSERT_TRUE(thumbnail);
            const Bitmap expected = BoxReducedToFit(reference.get(), size);
            ASSERT_EQ(BitmapWidth(thumbnail), BitmapWidth(expected));
            ASSERT_EQ(BitmapHeight(thumbnail), BitmapHeight(expected));
            EXPECT_GE(Psnr(thumbnail.get(), expected.get()), 45.0);
        }
    }
    EXPECT_GT(files, 0);
}

// Each ends within a second: a thumbnail, or exit 1 with one line and no file.
void ExpectQuickEnd(const std::string& path) {
    SCOPED_TRACE(path);
    TempDir work;
    const RunResult result = Thumbnail(path, work / "t.png", 256);
    ASSERT_FALSE(result.timedOut);
    EXPECT_LT(result.seconds, 1.0);
    if (result.exitCode == 0) {
        EXPECT_TRUE(LoadPicture(work / "t.png"));
    } else {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(FileExists(work / "t.png"));
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

TEST(ThumbnailCorpus, MalformedFilesEndQuickly) {
    if (CorpusDir().empty()) GTEST_SKIP() << "PCX corpus not present";
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir() + "malformed"))
        if (entry.path().extension() == ".pcx") ExpectQuickEnd(entry.path().string());
}

TEST(ThumbnailCorpus, RegressionInputsEndQuickly) {
    const std::string dir = std::string(LUMADEX_SOURCE_DIR) + "/tests/fixtures/pcx-regress";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".pcx") ExpectQuickEnd(entry.path().string());
}

}  // namespace
