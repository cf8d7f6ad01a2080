// The decoder against pictures whose decoding is known: every valid file of the shared corpus
// (written by other programs) and every PCX fixture of the project decodes exactly to the
// reference picture beside it; every malformed corpus file is refused at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/pcx_load.h"
#include "engine/pcx_reader.h"
#include "support/support.h"

namespace {

using testing_support::CorpusDir;

const char* const kValid[] = {"16color", "CGA_FSD", "ICONDOC", "bw",         "ccbug_463951", "dice_rgba", "indexed4",
                              "indexed8", "mono",    "odd_stride", "p_4_planes", "pil184",     "rgb",       "sample"};

const char* const kMalformed[] = {"short_bytes_per_line", "fuzz_header", "overrun1", "overrun2", "size_bomb"};

Bitmap ReadPcxBytes(const std::string& bytes) {
    return ReadPcx(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Colour channels only: a JPEG has no alpha, so the alpha plane of an RGBA file is not compared.
void ExpectSamePicture(FIBITMAP* got, FIBITMAP* reference, const std::string& what) {
    ASSERT_NE(got, nullptr) << what;
    ASSERT_EQ(FreeImage_GetWidth(got), FreeImage_GetWidth(reference)) << what;
    ASSERT_EQ(FreeImage_GetHeight(got), FreeImage_GetHeight(reference)) << what;
    EXPECT_TRUE(std::isinf(testing_support::Psnr(got, reference)))
        << what << ": PSNR " << testing_support::Psnr(got, reference);
}

// Both ways in: from the file's path (mapped) and from its bytes.
void ExpectMatchesReference(const std::string& pcx, const std::string& png) {
    const Bitmap reference = testing_support::LoadPicture(png);
    ASSERT_TRUE(reference) << png;
    ExpectSamePicture(LoadPcxFile(pcx).get(), reference.get(), pcx + " from its path");
    ExpectSamePicture(ReadPcxBytes(testing_support::ReadFile(pcx)).get(), reference.get(), pcx + " from memory");
}

TEST(PcxCorpus, ValidFilesMatchTheirReferences) {
    if (CorpusDir().empty()) GTEST_SKIP() << "PCX corpus not present";
    for (const char* name : kValid) {
        const std::string base = CorpusDir() + "valid/" + name;
        ExpectMatchesReference(base + ".pcx", base + ".png");
    }
}

// The references of the project's fixtures were made before the decoder took its present form;
// they hold every kind, damaged files among them.
TEST(PcxCorpus, FixturesMatchTheirReferences) {
    int compared = 0;
    for (const char* folder : {"/tests/fixtures/pcx", "/tests/fixtures/pcx-regress"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMADEX_SOURCE_DIR) + folder)) {
            if (entry.path().extension() != ".pcx") continue;
            std::filesystem::path png = entry.path();
            png.replace_extension(".png");
            ExpectMatchesReference(entry.path().string(), png.string());
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

TEST(PcxCorpus, MalformedFilesAreRefusedAtOnce) {
    if (CorpusDir().empty()) GTEST_SKIP() << "PCX corpus not present";
    for (const char* name : kMalformed) {
        const std::string path = CorpusDir() + "malformed/" + name + ".pcx";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(LoadPcxFile(path)) << name;
        EXPECT_FALSE(ReadPcxBytes(testing_support::ReadFile(path))) << name;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0) << name;
    }
}

}  // namespace
