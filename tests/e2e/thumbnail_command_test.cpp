// `lumadex --thumbnail INPUT OUTPUT SIZE` as a file manager runs it: the PNG and its keys, the
// files it refuses (exit 1, one line, no output), what it leaves alone (settings, lock), and
// hostile files (bombs, empty and cut-off files) that must end quickly in little memory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/pcx_load.h"
#include "support/support.h"

using namespace testing_support;

namespace {

// The tEXt chunks of a PNG file, read chunk by chunk.
std::map<std::string, std::string> PngTexts(const std::string& png) {
    std::map<std::string, std::string> texts;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return texts;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        const std::size_t length = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
        const std::string type = png.substr(at + 4, 4);
        if (at + 12 + length > png.size()) break;
        if (type == "tEXt") {
            const std::string data = png.substr(at + 8, length);
            const std::size_t zero = data.find('\0');
            if (zero != std::string::npos) texts[data.substr(0, zero)] = data.substr(zero + 1);
        }
        at += 12 + length;
    }
    return texts;
}

// A picture of width x height whose bytes are all 0xFF (white), in runs of 63 bytes: the size
// bombs of a few megabytes that declare gigapixels.
void WriteBomb(const std::string& path, unsigned bits, unsigned planes, unsigned width, unsigned height) {
    PcxPicture header;
    header.bitsPerPixel = static_cast<std::uint8_t>(bits);
    header.planes = static_cast<std::uint8_t>(planes);
    header.width = static_cast<int>(width);
    header.height = 1;
    std::vector<std::uint8_t> bytes = EncodePcx(header);
    bytes.resize(128);
    const unsigned bytesPerLine = (width * bits + 15) / 16 * 2;
    bytes[10] = static_cast<std::uint8_t>((height - 1) & 0xFF);
    bytes[11] = static_cast<std::uint8_t>((height - 1) >> 8);
    bytes[66] = static_cast<std::uint8_t>(bytesPerLine & 0xFF);
    bytes[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    const unsigned long long total = static_cast<unsigned long long>(bytesPerLine) * planes * height;
    const std::vector<std::uint8_t> runs(2 * 4096, 0xFF);  // 0xFF 0xFF: 63 bytes of 0xFF
    for (unsigned long long done = 0; done < total; done += 63ull * 4096)
        std::fwrite(runs.data(), 1, runs.size(), out);
    std::fclose(out);
}

struct Thumbnailed {
    RunResult run;
    std::string png;
};

Thumbnailed RunThumbnail(const TempDir& work, const std::string& input, const std::string& size,
                         const RunOptions& given = {}) {
    RunOptions options = given;
    if (options.workingDirectory.empty()) options.workingDirectory = work.path();
    Thumbnailed t{RunLumadex({"--thumbnail", input, work / "out.png", size}, options), ""};
    if (FileExists(work / "out.png")) t.png = ReadFile(work / "out.png");
    return t;
}

TEST(ThumbnailCommand, WritesAReducedPngWithTheThumbnailKeys) {
    TempDir work;
    const std::string name = "a picture #1.pcx";
    WriteFile(work / name, EncodePcx(MakeTestCard(640, 400)));
    const Thumbnailed t = RunThumbnail(work, name, "256");
    EXPECT_EQ(t.run.exitCode, 0) << t.run.err;
    EXPECT_EQ(t.run.err, "");
    EXPECT_EQ(t.run.out, "");
    const Bitmap png = LoadPicture(work / "out.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(FreeImage_GetFileType((work / "out.png").c_str(), 0), FIF_PNG);
    EXPECT_EQ(BitmapWidth(png), 256u);
    EXPECT_EQ(BitmapHeight(png), 160u);
    const Bitmap whole = LoadPicture(work / name);
    EXPECT_GT(Psnr(png.get(), BoxReducedToFit(whole.get(), 256).get()), 45);

    struct stat info {};
    ASSERT_EQ(stat((work / name).c_str(), &info), 0);
    std::string folder = work.path();
    const std::map<std::string, std::string> texts = PngTexts(t.png);
    EXPECT_EQ(texts.at("Thumb::URI"), "file://" + folder + "a%20picture%20%231.pcx");
    EXPECT_EQ(texts.at("Thumb::MTime"), std::to_string(info.st_mtime));
    EXPECT_EQ(texts.at("Thumb::Image::Width"), "640");
    EXPECT_EQ(texts.at("Thumb::Image::Height"), "400");
    EXPECT_EQ(texts.at("Thumb::Size"), std::to_string(info.st_size));
    EXPECT_EQ(texts.at("Thumb::Mimetype"), "image/vnd.zbrush.pcx");
    // FreeImage reads the same keys.
    FITAG* tag = nullptr;
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_COMMENTS, png.get(), "Thumb::Image::Width", &tag));
    EXPECT_STREQ(static_cast<const char*>(FreeImage_GetTagValue(tag)), "640");
}

TEST(ThumbnailCommand, APictureThatFitsKeepsItsSizeAndAlphaStays) {
    TempDir work;
    const std::string fixture = std::string(LUMADEX_SOURCE_DIR) + "/tests/fixtures/pcx/rgba.pcx";
    const Thumbnailed t = RunThumbnail(work, fixture, "1024");
    ASSERT_EQ(t.run.exitCode, 0) << t.run.err;
    const Bitmap png = LoadPicture(work / "out.png");
    const Bitmap whole = LoadPcxFile(fixture);
    ASSERT_TRUE(png && whole);
    EXPECT_EQ(BitmapDepth(png), 32u);
    EXPECT_EQ(BitmapWidth(png), BitmapWidth(whole));
    EXPECT_EQ(Psnr(png.get(), whole.get()), std::numeric_limits<double>::infinity());
    EXPECT_EQ(PngTexts(t.png).at("Thumb::URI"), "file://" + fixture);
}

TEST(ThumbnailCommand, RefusedFilesAndParametersGiveExitOneOneLineAndNoFile) {
    TempDir work;
    const std::vector<std::uint8_t> good = EncodePcx(MakeTestCard(64, 64));
    WriteFile(work / "good.pcx", good);
    WriteFile(work / "empty.pcx", std::string());
    WriteFile(work / "header-only.pcx", std::vector<std::uint8_t>(good.begin(), good.begin() + 100));
    WriteFile(work / "text.pcx", "This is not a picture\n");
    ASSERT_EQ(mkfifo((work / "pipe.pcx").c_str(), 0600), 0);
    std::filesystem::create_directory(work / "folder.pcx");
    struct Case {
        const char* name;
        std::vector<std::string> parameters;
        const char* says;  // part of the line on standard error
    };
    const std::string out = work / "out.png";
    for (const Case& c : std::vector<Case>{
             {"missing file", {work / "missing.pcx", out, "128"}, "cannot open"},
             {"empty file", {work / "empty.pcx", out, "128"}, "not a PCX picture"},
             {"part of a header", {work / "header-only.pcx", out, "128"}, "not a PCX picture"},
             {"text", {work / "text.pcx", out, "128"}, "not a PCX picture"},
             {"named pipe", {work / "pipe.pcx", out, "128"}, "not a regular file"},
             {"folder", {work / "folder.pcx", out, "128"}, "not a regular file"},
             {"size 0", {work / "good.pcx", out, "0"}, "invalid thumbnail size"},
             {"size not a number", {work / "good.pcx", out, "12x"}, "invalid thumbnail size"},
             {"size too large", {work / "good.pcx", out, "100000"}, "invalid thumbnail size"},
             {"output folder missing", {work / "good.pcx", work / "no/such/out.png", "128"}, "cannot write"},
             {"too few parameters", {work / "good.pcx", out}, "usage"},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--thumbnail"};
        args.insert(args.end(), c.parameters.begin(), c.parameters.end());
        RunOptions options;
        options.timeoutSeconds = 10;
        const RunResult result = RunLumadex(args, options);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_FALSE(FileExists(out));
        EXPECT_FALSE(FileExists(work / "no/such/out.png"));
    }
    // Nothing else was left in the folder either (no temporary file).
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(work.path())) entries += !entry.path().empty();
    EXPECT_EQ(entries, 6u);
}

// The thumbnail starts nothing of the program around it: no settings file is read or written,
// no instance lock is taken, a display is not needed, and neither Qt, the window module nor the
// picture library is loaded (the dynamic loader's own log tells).
TEST(ThumbnailCommand, TouchesNoSettingsTakesNoLockAndLoadsNoLibraryItNeedsNot) {
    TempDir work, config, runtime, loaderLog;
    WriteFile(work / "a.pcx", EncodePcx(MakeTestCard(32, 32)));
    std::filesystem::create_directories(config / "Quillon/lumadex");
    WriteFile(config / "Quillon/lumadex/config.ini", "[Options]\nGreyscale=1\n");
    ::chmod(runtime.path().c_str(), 0700);
    RunOptions options;
    options.env = {{"XDG_CONFIG_HOME", config.path()}, {"XDG_RUNTIME_DIR", runtime.path()}, {"HOME", work.path()},
                   {"LD_DEBUG", "libs"}, {"LD_DEBUG_OUTPUT", loaderLog / "ld"}};
    const Thumbnailed t = RunThumbnail(work, "a.pcx", "16", options);
    std::string loaded;
    for (const auto& entry : std::filesystem::directory_iterator(loaderLog.path())) loaded += ReadFile(entry.path());
    EXPECT_NE(loaded.find("libz.so"), std::string::npos) << "the loader's log is read";
    for (const char* library : {"libQt6", "lumadex-gui", "libfreeimage"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
    EXPECT_EQ(t.run.exitCode, 0) << t.run.err;
    EXPECT_EQ(t.run.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(runtime.path()));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(work.path())) entries += !entry.path().empty();
    EXPECT_EQ(entries, 2u) << "a.pcx and out.png only";
    EXPECT_EQ(ReadFile(config / "Quillon/lumadex/config.ini"), "[Options]\nGreyscale=1\n");
    const Bitmap png = LoadPicture(work / "out.png");
    ASSERT_TRUE(png);
    // The picture as it is, in colour: no greyscale setting applied.
    const Bitmap whole = LoadPcxFile(work / "a.pcx");
    EXPECT_GT(Psnr(png.get(), BoxReducedToFit(whole.get(), 16).get()), 45);
}

#if defined(__SANITIZE_ADDRESS__)
const std::string AddressLimit;
#else
const std::string AddressLimit = "ulimit -v 131072 && ";
#endif

// Hostile files end within a second or so, in a few megabytes, whether they make a thumbnail
// or are refused; the bounds here only catch a run that decodes a whole bomb into memory.
TEST(ThumbnailCommand, BombsAndDamagedFilesEndQuicklyInLittleMemory) {
    TempDir work;
    WriteBomb(work / "bomb40000.pcx", 1, 1, 40000, 40000);
    WriteBomb(work / "bomb65535.pcx", 1, 1, 65535, 65535);
    WriteBomb(work / "rgb-bomb.pcx", 8, 3, 9000, 8000);
    WriteBomb(work / "planar-bomb.pcx", 1, 4, 8000, 8000);
    PcxPicture uncompressed = MakeTestCard(3000, 2000);
    uncompressed.encoding = 0;
    std::vector<std::uint8_t> card = EncodePcx(uncompressed);
    WriteFile(work / "cut.pcx", std::vector<std::uint8_t>(card.begin(), card.begin() + static_cast<long>(card.size() / 3)));
    PcxPicture tiny = MakeRgbPcx(4, 4, std::vector<std::uint8_t>(48, 9));
    std::vector<std::uint8_t> tinyBytes = EncodePcx(tiny);
    tinyBytes[8] = tinyBytes[9] = tinyBytes[10] = tinyBytes[11] = 0xFF;  // declares 65536 x 65536
    WriteFile(work / "tiny-rle.pcx", tinyBytes);
    struct Case {
        const char* name;
        int exitCode;
        const char* says;
    };
    for (const Case c : std::vector<Case>{{"bomb40000.pcx", 0, ""},
                                          {"bomb65535.pcx", 0, ""},
                                          {"rgb-bomb.pcx", 1, "9000 x 8000 pixels is too large"},
                                          {"planar-bomb.pcx", 0, ""},
                                          {"cut.pcx", 0, ""},
                                          {"tiny-rle.pcx", 1, "not a PCX picture"}}) {
        SCOPED_TRACE(c.name);
        // Run with 128 MB of address space: decoding a bomb whole would need gigabytes. The
        // address sanitizer reserves more than that for itself, so there the resident peak is
        // the bound.
        RunOptions options;
        options.timeoutSeconds = 20;
        options.executable = "/bin/sh";
        options.workingDirectory = work.path();
        const RunResult run = RunLumadex({"-c", AddressLimit + "exec \"$0\" \"$@\"", LUMADEX_EXE, "--thumbnail",
                                          c.name, work / "out.png", "256"},
                                         options);
        EXPECT_LT(run.peakKilobytes, 128 * 1024);
        const Thumbnailed t{run, FileExists(work / "out.png") ? ReadFile(work / "out.png") : ""};
        ASSERT_FALSE(t.run.timedOut);
        EXPECT_EQ(t.run.exitCode, c.exitCode);
        EXPECT_NE(t.run.err.find(c.says), std::string::npos) << t.run.err;
        EXPECT_EQ(t.run.exitCode == 0, !t.png.empty());
        EXPECT_LT(t.run.seconds, 8);
        std::filesystem::remove(work / "out.png");
    }
    // The bomb comes out white, as it is.
    const Thumbnailed white = RunThumbnail(work, "bomb40000.pcx", "64");
    EXPECT_EQ(white.run.exitCode, 0);
    const Bitmap png = LoadPicture(work / "out.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(BitmapWidth(png), 64u);
    EXPECT_EQ(PixelAt(png.get(), 10, 10).r, 255);
}

}  // namespace
