// Profile files: their [CLI] group applied as advanced options, in command-line order.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "cli/command_line.h"
#include "cli/option_loop.h"
#include "cli/profile.h"
#include "engine/job.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "support/support.h"

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// Profiles are real files, so each test writes them into its own temporary folder; Job and
// Settings are reset as in the option-loop tests.
class Profile : public testing::Test {
protected:
    void SetUp() override {
        Job = ConversionJob{};
        ResetSettings(true);
    }
    std::string Write(const std::string& text) {
        // The counter gives each profile in a test its own name (p1.ini, p2.ini, ...), so a later
        // Write never overwrites an earlier profile.
        const std::string path = dir / ("p" + std::to_string(++count) + ".ini");
        WriteFile(path, text);
        return path;
    }
    OptionPass Read(std::vector<std::string> parameters) {
        ProgramParameters = std::move(parameters);
        return ReadOptionParameters();
    }
    TempDir dir;
    int count = 0;
};

TEST_F(Profile, PrecedenceFollowsTheCommandLineOrder) {
    const std::string profile = Write("[CLI]\n--jpg-quality=70\n");
    // A profile is applied at the place where --profile stands: an option after it overrides it,
    // and it overrides an option before it.
    EXPECT_EQ(Read({"--profile=" + profile, "--jpg-quality=90"}).error, "");
    EXPECT_EQ(Settings.output.jpgQuality, 90);
    SetUp();
    EXPECT_EQ(Read({"--jpg-quality=90", "--PROFILE=" + profile}).error, "");
    EXPECT_EQ(Settings.output.jpgQuality, 70);
    // Several profiles apply one after the other.
    const std::string second = Write("[cli]\n--JPG-QUALITY=40\n");
    SetUp();
    EXPECT_EQ(Read({"--profile=" + profile, "--profile=" + second}).error, "");
    EXPECT_EQ(Settings.output.jpgQuality, 40);
}

TEST_F(Profile, UnreadableProfilesAreRefused) {
    // An empty path, a missing file and a folder are all refused.
    EXPECT_FALSE(ApplyProfile(""));
    EXPECT_FALSE(ApplyProfile(dir / "missing.ini"));
    EXPECT_FALSE(ApplyProfile(dir.path()));  // a folder
    // Inside the loop, a refused profile is an error that ends the pass, so the -q after it is
    // never read.
    const OptionPass pass = Read({"--profile=" + dir / "missing.ini", "-q"});
    EXPECT_EQ(pass.error, "Invalid profile file");
    EXPECT_FALSE(pass.quiet);  // the loop stopped there
}

TEST_F(Profile, OnlyRegularFilesUpToOneMegabyteAreProfiles) {
    ASSERT_EQ(mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    // truncate makes this file 202 MiB long without writing its bytes.
    const std::string huge = Write("");
    ASSERT_EQ(truncate(huge.c_str(), 202 * 1024 * 1024), 0);
    // Just at the limit: the [CLI] group at the very end still counts.
    const std::string tail = "\n[CLI]\n--jpg-quality=33\n";
    // atLimit is exactly kMaxIniFileBytes long (the filler plus the tail) and overLimit is one
    // byte longer, so a file of exactly the limit is still accepted.
    const std::string atLimit = Write(std::string(kMaxIniFileBytes - tail.size(), ';') + tail);
    const std::string overLimit = Write(std::string(kMaxIniFileBytes - tail.size() + 1, ';') + tail);
    const struct { std::string path; bool applied; } cases[] = {
        {"/dev/zero", false},    // endless: would exhaust the memory
        {dir / "pipe.ini", false},  // no writer: would hang
        {huge, false},
        {overLimit, false},
        {atLimit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SetUp();
        const int before = Settings.output.jpgQuality;
        const auto start = std::chrono::steady_clock::now();
        const OptionPass pass = Read({"--profile=" + c.path});
        // The run must return within three seconds, so an endless file or a pipe without a writer
        // is refused rather than read until it ends.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(pass.error, c.applied ? "" : "Invalid profile file");
        // A refused profile leaves the quality at the value it had before the run.
        EXPECT_EQ(Settings.output.jpgQuality, c.applied ? 33 : before);
    }
}

TEST_F(Profile, OnlyTheFirstCliGroupCounts) {
    // Lines before any group, lines in other groups and lines in a second CLI group are all
    // ignored; only the first group named CLI, in any case, is read.
    const std::string path = Write(
        "--jpg-quality=10\n"
        "[General]\n--jpg-quality=11\n"
        "[Cli]\n--jpg-quality=12\n--width=30\n--width=31\n"
        "[Other]\n--height=5\n"
        "[CLI]\n--jpg-quality=13\n");
    EXPECT_TRUE(ApplyProfile(path));
    EXPECT_EQ(Settings.output.jpgQuality, 12);
    EXPECT_EQ(Settings.transform.imageWidth, 31);  // a key given twice: the lower one wins
    // --height sits in [Other], so the height keeps its default of 0.
    EXPECT_EQ(Settings.transform.imageHeight, 0);
}

TEST_F(Profile, WithoutACliGroupNothingChanges) {
    // A file without a CLI group, even an empty file, is still accepted; it just changes nothing,
    // so the quality stays at 95.
    EXPECT_TRUE(ApplyProfile(Write("[General]\n--jpg-quality=10\n")));
    EXPECT_TRUE(ApplyProfile(Write("")));
    EXPECT_EQ(Settings.output.jpgQuality, 95);
}

TEST_F(Profile, FrameOpacityHasItsOwnNameInAProfile) {
    // In a profile --fr-solid-opacity is not an option, so the default of 255 stays;
    // --wm-solid-opacity sets the frame's opacity instead.
    EXPECT_TRUE(ApplyProfile(Write("[CLI]\n--fr-solid-opacity=128\n")));
    EXPECT_EQ(Settings.frame.solidOpacity, 255);
    EXPECT_TRUE(ApplyProfile(Write("[CLI]\n--wm-solid-opacity=128\n")));
    EXPECT_EQ(Settings.frame.solidOpacity, 128);
}

TEST_F(Profile, ValuesAreNeverRefused) {
    // Spaces and tabs around key and value are trimmed, an empty value still applies, a keyword
    // matches whatever its case ("Lanczos"), and the second --resize-algorithm replaces the first.
    EXPECT_TRUE(ApplyProfile(Write(
        "[CLI]\n"
        "--invert=0\n"
        "--greyscale=\n"
        "--jpg-quality=\n"
        "--resize-algorithm=\n"
        "--wm-text=\n"
        "--width =  \t 640 \n"
        "--filename-mask = \"\"%filename%_small.%ext%\" \n"
        "--wm-font= \"Sans\" \n"
        "--resize-algorithm=  Lanczos  \n")));
    EXPECT_EQ(Settings.adjustment.imageInvert, 1);  // flags act whatever their value
    EXPECT_EQ(Settings.adjustment.doImageColorCorrection, 1);
    EXPECT_EQ(Settings.adjustment.doImageGreyscale, 1);
    EXPECT_EQ(Settings.output.jpgQuality, 0);  // an empty number is 0
    EXPECT_EQ(Settings.watermark.text, "");
    EXPECT_EQ(Settings.watermark.doWatermark, 1);
    EXPECT_EQ(Settings.transform.imageWidth, 640);
    EXPECT_EQ(Settings.transform.doImageResize, 1);
    // After trimming, the mask value is ""%filename%_small.%ext%"; both leading quotes and the
    // trailing one are removed.
    EXPECT_EQ(Settings.advanced.filenameMask, "%filename%_small.%ext%");
    EXPECT_EQ(Settings.watermark.font, "\"Sans\"");  // only the mask loses its quotes
    EXPECT_EQ(Settings.transform.imageResizeAlgorithm, 5);
}

TEST_F(Profile, CoreOptionsAndNestedProfilesAreIgnored) {
    const std::string inner = Write("[CLI]\n--jpg-quality=10\n");
    // The outer profile names the inner profile, core options, help, version and an unknown
    // option; of all these lines only --contrast takes effect.
    const std::string outer = Write(
        "[CLI]\n--profile=" + inner + "\n-i=x.pcx\n--input=x.pcx\n--output=out/\n--conversion=bmp\n"
        "--debug=1\n--quiet=1\n--pause=1\n--help=1\n--version=1\n--no-such-option=1\n--contrast=5\n");
    EXPECT_TRUE(ApplyProfile(outer));
    // The nested profile is not applied, so its quality of 10 never arrives.
    EXPECT_EQ(Settings.output.jpgQuality, 95);
    EXPECT_EQ(Settings.adjustment.imageContrast, 5);
    EXPECT_EQ(Job.commandLineInput, "");
    EXPECT_EQ(Job.consoleMode, 0);
    EXPECT_EQ(Job.currentOutputFolder, "");
    EXPECT_EQ(Job.outputExtension, "");
    EXPECT_EQ(Job.debugWord, "");
}

TEST_F(Profile, ReadsLatin1AndUtf8Texts) {
    // The byte 0xE9 on its own is not UTF-8, so the line is read as Latin-1 and converted; the
    // second file starts with a UTF-8 byte-order mark, and its text stays as written.
    EXPECT_TRUE(ApplyProfile(Write("[CLI]\n--wm-text=Caf\xE9\n")));
    EXPECT_EQ(Settings.watermark.text, "Caf\u00E9");
    EXPECT_TRUE(ApplyProfile(Write("\xEF\xBB\xBF[CLI]\n--wm-text=Caf\u00E9\n")));
    EXPECT_EQ(Settings.watermark.text, "Caf\u00E9");
}
}  // namespace
