// The single-image pipeline, checked by decoding what it wrote.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "base/safe_file.h"

#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/output_depth.h"
#include "engine/pcx_load.h"
#include "engine/pipeline.h"
#include "settings/settings.h"
#include "support/support.h"

using namespace testing_support;

namespace {

// Builds a row-major index map of 8x8 tiles where a pixel's index is (x/8 + (y/8)*3) % colours, so
// pixel (17, 9) gets 2 + 3 = 5 with 16 colours and 1 with 2. On the 64x48 fixture the largest sum
// is 7 + 5*3 = 22, so a 256-colour picture uses only its first 23 palette entries.
std::vector<std::uint8_t> Indices(int width, int height, int colours) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(((x / 8) + (y / 8) * 3) % colours);
    return out;
}

// Three bytes per entry, each from its own multiplier and offset taken modulo 256, so neighbouring
// entries differ in every byte; entry 1 is 97, 93, 15.
std::vector<std::uint8_t> Palette(int colours) {
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < colours; ++i) {
        palette.push_back(static_cast<std::uint8_t>((i * 97) % 256));
        palette.push_back(static_cast<std::uint8_t>((i * 53 + 40) % 256));
        palette.push_back(static_cast<std::uint8_t>((i * 181 + 90) % 256));
    }
    return palette;
}

// Every fixture is 64x48, which the naming-size checks below rely on. Depth 1 uses a two-colour
// index map as the bits. Any depth other than 1, 4 or 8 falls through to the test card, and the
// tests pass 24 for it.
PcxPicture Fixture(int depth) {
    const int w = 64, h = 48;
    switch (depth) {
        case 1: {
            std::vector<std::uint8_t> bits = Indices(w, h, 2);
            return MakeMonoPcx(w, h, bits);
        }
        case 4: return MakePlanar4Pcx(w, h, Indices(w, h, 16), Palette(16));
        case 8: return MakeIndexed8Pcx(w, h, Indices(w, h, 256), Palette(256));
        default: return MakeTestCard(w, h);
    }
}

// Names are sorted so a comparison with an expected vector does not depend on the order the
// directory iterator returns.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The pipeline reads the global Settings and Job, so SetUp saves Settings, starts from all steps
// off with a fixed mask and JPEG options, and TearDown restores Settings and clears Job for later
// tests.
class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The format tables are filled before any conversion, which looks up the output extension
        // in them.
        CreateFormatLists();
        FillInputExtensionTable();
        FillOutputFormatTable();
        savedSettings = Settings;
        Settings = ConversionSettings{};  // every step off
        Settings.output.jpgQuality = 100;
        Settings.output.jpgChroma = 0;
        // With this mask an input called "in.pcx" is written as "in.jpg" in the output folder.
        Settings.advanced.filenameMask = "%filename%.%ext%";
        Job = ConversionJob{};
        Job.outputExtension = "jpg";
        Job.currentOutputFolder = out.path();
        Job.counter = 1;
        Job.randomNumber = 1;
    }
    void TearDown() override {
        Settings = savedSettings;
        Job = ConversionJob{};
    }
    std::string WriteInput(const PcxPicture& picture, const std::string& name = "in.pcx") {
        WriteFile(in / name, EncodePcx(picture));
        return in / name;
    }
    // Records the conversion in the member file even when it fails, so tests can check depths and
    // the output path afterwards. PrepareOutput runs after jpgBpp is set so the new depth is taken
    // up.
    bool Convert(const std::string& input, int bpp) {
        Settings.output.jpgBpp = bpp;
        PrepareOutput();
        file = FileWorkFromJob(input);
        return ConvertOneImage(file);
    }
    TempDir in, out;
    FileWork file;  // the last conversion's record
    ConversionSettings savedSettings;
};

// Each row gives the input depth, the requested jpg-bpp (0 means automatic), the depth the
// pipeline reports writing, the depth FreeImage decodes, and whether the result is grey.
TEST_F(PipelineTest, ConvertsEveryInputDepthFaithfully) {
    const struct { int inputDepth, bpp, written, decodedDepth; bool grey; } cases[] = {
        // automatic depth: 8 for palette pictures (the encoder stores colour palettes as 24-bit)
        {1, 0, 8, 8, false}, {4, 0, 8, 24, false}, {8, 0, 8, 24, false}, {24, 0, 24, 24, false},
        // fixed depth
        {8, 24, 24, 24, false}, {4, 24, 24, 24, false}, {24, 8, 8, 8, true}, {1, 24, 24, 24, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputDepth << "-bit input, jpg-bpp " << c.bpp);
        const std::string input = WriteInput(Fixture(c.inputDepth));
        ASSERT_TRUE(Convert(input, c.bpp));
        EXPECT_EQ(file.sourceDepth, c.inputDepth);
        EXPECT_EQ(file.targetDepth, c.written);
        EXPECT_EQ(file.outputPath, out / "in.jpg");
        EXPECT_EQ(file.namingWidth, 64);
        EXPECT_EQ(file.namingHeight, 48);

        Bitmap written = LoadPicture(file.outputPath);
        ASSERT_TRUE(written);
        EXPECT_EQ(FreeImage_GetFileType(file.outputPath.c_str(), 0), FIF_JPEG);
        EXPECT_EQ(FreeImage_GetWidth(written.get()), 64u);
        EXPECT_EQ(FreeImage_GetHeight(written.get()), 48u);
        EXPECT_EQ(static_cast<int>(FreeImage_GetBPP(written.get())), c.decodedDepth);

        Bitmap reference = LoadPicture(input);
        ASSERT_TRUE(reference);
        // The 24-to-8 case writes a grey JPEG, so the reference is converted to 8 bits first; the
        // PSNR then compares grey with grey.
        if (c.grey) reference = Bitmap(FreeImage_ConvertTo8Bits(reference.get()));
        // At quality 100 with chroma option 0, a PSNR above 38 dB is the bar for a faithful copy.
        EXPECT_GT(Psnr(written.get(), reference.get()), 38.0);
    }
}

// Converts the valid corpus pictures and compares each against its PNG reference. The test is
// skipped when CorpusDir returns an empty path.
TEST_F(PipelineTest, UsesTheCorpusWhenPresent) {
    const std::string corpus = CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "PCX corpus not present";
    for (const char* name : {"rgb", "indexed8", "16color", "sample"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Convert(corpus + "valid/" + name + ".pcx", 0));
        Bitmap written = LoadPicture(file.outputPath);
        Bitmap reference = LoadPicture(corpus + "valid/" + name + ".png");
        ASSERT_TRUE(written && reference);
        EXPECT_GT(Psnr(written.get(), reference.get()), 38.0);
    }
}

// The old file is not a picture. A folder holding only in.jpg shows the replacement left no
// temporary file behind.
TEST_F(PipelineTest, ReplacesAnExistingOutput) {
    const std::string input = WriteInput(Fixture(24));
    WriteFile(out / "in.jpg", "old contents");
    ASSERT_TRUE(Convert(input, 0));
    EXPECT_TRUE(LoadPicture(out / "in.jpg"));
    EXPECT_EQ(FolderEntries(out.path()), std::vector<std::string>{"in.jpg"});
}

TEST_F(PipelineTest, AFailedSaveLeavesTheOldOutputAndNoTemporaryFile) {
    const std::string input = WriteInput(Fixture(24));
    WriteFile(out / "in.jpg", "old contents");
    // A depth the JPEG encoder cannot store makes the save itself fail.
    EXPECT_FALSE(Convert(input, 16));
    EXPECT_EQ(ReadFile(out / "in.jpg"), "old contents");
    EXPECT_EQ(FolderEntries(out.path()), std::vector<std::string>{"in.jpg"});
}

// The save does not create missing folders; the sub-folder case in the escaping test creates its
// folder first for the same reason.
TEST_F(PipelineTest, AMissingOutputFolderFailsWithoutCreatingIt) {
    const std::string input = WriteInput(Fixture(24));
    Job.currentOutputFolder = out / "missing/";
    EXPECT_FALSE(Convert(input, 0));
    EXPECT_FALSE(FileExists(out / "missing"));
}

// The missing case writes nothing because its content is empty. An empty output path and a source
// depth of 0 mean the conversion failed before a name was chosen.
TEST_F(PipelineTest, AnUnreadableInputNamesNoOutput) {
    const struct { const char* name; std::string content; } cases[] = {
        {"text.pcx", "this is not a picture at all, just some words"},
        {"missing.pcx", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty()) WriteFile(in / c.name, c.content);
        EXPECT_FALSE(Convert(in / c.name, 0));
        EXPECT_EQ(file.outputPath, "");
        EXPECT_EQ(file.sourceDepth, 0);
    }
    EXPECT_TRUE(FolderEntries(out.path()).empty());
}

// The input is PCX data under a .jpg name in the output folder, so the mask names the input
// itself. Afterwards the file's type is JPEG.
TEST_F(PipelineTest, TheSaveCanReplaceTheInputItself) {
    // A mask that names the input: the picture is read completely before anything is written.
    const std::string input = WriteInput(Fixture(24), "same.jpg");
    Job.currentOutputFolder = in.path();
    ASSERT_TRUE(Convert(input, 0));
    EXPECT_EQ(FreeImage_GetFileType(input.c_str(), 0), FIF_JPEG);
}

// The existing file's mode is 0600; it must still be 0600 after the replacement, and the file must
// load as a picture.
TEST_F(PipelineTest, AReplacedOutputKeepsItsPermissions) {
    const std::string input = WriteInput(Fixture(24));
    WriteFile(out / "in.jpg", "old contents");
    chmod((out / "in.jpg").c_str(), 0600);
    ASSERT_TRUE(Convert(input, 0));
    struct stat info {};
    ASSERT_EQ(stat((out / "in.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(LoadPicture(out / "in.jpg"));
}

// The name is 244 characters. The second conversion checks that replacing an existing file of that
// length works too.
TEST_F(PipelineTest, ALongLegalOutputNameSaves) {
    // 240 characters and ".jpg": a name a temporary suffix would have pushed past the limit.
    const std::string base(240, 'p');
    const std::string input = WriteInput(Fixture(24), base + ".pcx");
    ASSERT_TRUE(Convert(input, 0));
    ASSERT_TRUE(Convert(input, 0));  // and replaces it
    EXPECT_EQ(FolderEntries(out.path()), std::vector<std::string>{base + ".jpg"});
}

// "...pcx" has the stem "..", so the mask yields "../escaped.jpg" and would land in parent. The
// second half creates folder/in first because the save makes no folders.
TEST_F(PipelineTest, AnOutputPathOutsideTheFolderIsNotSaved) {
    // The mask itself stays inside; the input's name ".." (from "...pcx") would climb out.
    TempDir parent;
    const std::string folder = parent / "out/";
    std::filesystem::create_directory(folder);
    Job.currentOutputFolder = folder;
    Settings.advanced.filenameMask = "%filename%/escaped.%ext%";
    EXPECT_FALSE(Convert(WriteInput(Fixture(24), "...pcx"), 0));
    EXPECT_FALSE(FileExists(parent / "escaped.jpg"));
    // The same mask with an ordinary name writes into a sub-folder.
    std::filesystem::create_directory(folder + "in");
    EXPECT_TRUE(Convert(WriteInput(Fixture(24)), 0));
    EXPECT_TRUE(FileExists(folder + "in/escaped.jpg"));
}

// The hook below is a lambda without captures, so the paths it needs are kept in these globals.
std::string PlantedVictim, PlantedTarget;

// Runs once with unnamed temporary files allowed and once without. Each time, the victim keeps its
// contents and the output ends up as a regular JPEG file rather than a link.
TEST_F(PipelineTest, ALinkPlantedAtTheOutputDuringTheSaveIsReplacedNotFollowed) {
    // Between the new file's creation and the picture's write another account puts a link to a
    // file only this user may write where the output goes.
    const std::string input = WriteInput(Fixture(24));
    PlantedVictim = in / "victim";
    PlantedTarget = out / "in.jpg";
    WriteFile(PlantedVictim, "precious");
    chmod(PlantedVictim.c_str(), 0600);
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        SafeFileUnnamedAllowed = unnamed;
        SafeFileCreatedHook = [](const std::string&, const std::string&) {
            std::filesystem::remove(PlantedTarget);
            std::filesystem::create_symlink(PlantedVictim, PlantedTarget);
        };
        const bool converted = Convert(input, 0);
        // The hook and flag are reset before the expectations, so the ASSERT at the lstat cannot
        // return from the test with the hook still installed.
        SafeFileCreatedHook = nullptr;
        SafeFileUnnamedAllowed = true;
        EXPECT_TRUE(converted);
        EXPECT_EQ(ReadFile(PlantedVictim), "precious");
        EXPECT_EQ(FreeImage_GetFileType(PlantedTarget.c_str(), 0), FIF_JPEG);
        struct stat info {};
        ASSERT_EQ(lstat(PlantedTarget.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
    }
}

// Each path is checked both by the bare loader and by a whole conversion. Only the regular file
// and the link to it load; the pipe, the device and the folder are refused.
TEST_F(PipelineTest, AnInputSwappedForAPipeOrDeviceIsRefusedWithoutWaiting) {
    WriteInput(Fixture(24));
    std::filesystem::create_symlink(in / "in.pcx", in / "link.pcx");
    // The FIFO has no writer, so only a loader that refuses it without a blocking open lets this
    // test end.
    ASSERT_EQ(mkfifo((in / "pipe.pcx").c_str(), 0600), 0);
    const struct { std::string path; bool loads; } cases[] = {
        {in / "in.pcx", true},
        {in / "link.pcx", true},  // a link to a file still works
        {in / "pipe.pcx", false},  // no writer: a blocking open would never return
        {"/dev/zero", false},
        {in.path(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(static_cast<bool>(LoadPcxFile(c.path)), c.loads);
        EXPECT_EQ(Convert(c.path, 0), c.loads);
    }
}

}  // namespace
