// Output naming: masks, tokens, padding and the output path.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/job.h"
#include "engine/naming.h"
#include "settings/settings.h"

namespace {

// A file record with known values, and the job's output extension.
struct NamingJob {
    // The record naming reads: counter 1 expands to 00001, random number 42 to 00042, and the size
    // and depth to 320, 200 and 24.
    FileWork file;
    NamingJob(const std::string& input) {
        // Job is shared; each record starts it fresh with jpg as the output extension, and the
        // destructor empties it again for later tests.
        Job = ConversionJob{};
        Job.outputExtension = "jpg";
        file.inputPath = input;
        file.counter = 1;
        file.randomNumber = 42;
        file.targetDepth = 24;
        file.namingWidth = 320;
        file.namingHeight = 200;
    }
    ~NamingJob() { Job = ConversionJob{}; }
};

struct MaskCase {
    const char* input;
    const char* mask;
    const char* expected;
};

TEST(ExpandMask, GivesTheDocumentedNames) {
    // The mask's own text is lower-cased ("Copy of" becomes "copy of", "IMG_" becomes "img_"),
    // while the file name keeps its case. An unknown token, or one with no closing %, stays as
    // lower-cased text.
    const MaskCase cases[] = {
        {"/in/Photo.PCX", "%filename%.%ext%", "Photo.jpg"},
        {"/in/Photo.PCX", "", "Photo.jpg"},  // an empty mask is the default one
        {"/in/Photo.pcx", "%FILENAME[U]%-%n%", "PHOTO-00001"},
        {"/in/pHOTO.pcx", "%filename[t]%.%ext[t]%", "Photo.Jpg"},
        {"/in/pHOTO.pcx", "%filename[l]%.%ext[u]%", "photo.JPG"},
        {"/in/Photo.pcx", "Copy of %filename%.%ext%", "copy of Photo.jpg"},
        {"/in/Photo.pcx", "IMG_%n%.%ext%", "img_00001.jpg"},
        {"/in/photo", "%filename%", "photo"},  // a name without a dot stays whole
        {"/in/a.b.pcx", "%filename%", "a.b"},  // only the last extension goes
        {"/in.d/photo", "%filename%", "photo"},  // a dot in a folder is not the extension
        {"/in/Photo.pcx", "%width%x%height%-%bpp%", "320x200-24"},
        {"/in/Photo.pcx", "%rnd%", "00042"},
        {"/in/Photo.pcx", "%n%%n%.%ext%%ext%", "0000100001.jpgjpg"},
        {"/in/Photo.pcx", "%unknown%.%ext%", "%unknown%.jpg"},
        {"/in/Photo.pcx", "%FileName", "%filename"},
        // Letters beyond ASCII change case too; the mask's own text is lower-cased the same way.
        {"/in/Café Über.pcx", "%filename[u]%", "CAFÉ ÜBER"},
        {"/in/ÉTÉ.pcx", "%filename[l]%_%filename[t]%", "été_Été"},
        {"/in/Photo.pcx", "ÄRGER %filename%", "ärger Photo"},
    };
    for (const MaskCase& c : cases) {
        NamingJob job(c.input);
        EXPECT_EQ(ExpandMask(c.mask, job.file), c.expected) << c.input << " with mask " << c.mask;
    }
}

TEST(ExpandMask, ValuesOfEarlierTokensAreSearchedByLaterOnes) {
    // The file name brings "%n%" with it, which the counter token then expands.
    NamingJob job("/in/shot%n%.pcx");
    job.file.counter = 7;
    EXPECT_EQ(ExpandMask("%filename%.%ext%", job.file), "shot00007.jpg");
}

TEST(ExpandToken, FindsTheTokenInAnyCaseAndLeavesOtherTextAlone) {
    NamingJob job("/in/Photo.pcx");
    // Tokens match in any case. Unlike ExpandMask, ExpandToken leaves the surrounding text's case
    // as it is, so "Keep CASE" survives.
    EXPECT_EQ(ExpandToken("A %EXT% and %Ext% here", "%ext%", job.file), "A jpg and jpg here");
    EXPECT_EQ(ExpandToken("Keep CASE %n%", "%N%", job.file), "Keep CASE 00001");
    EXPECT_EQ(ExpandToken("no token", "%ext%", job.file), "no token");
    EXPECT_EQ(ExpandToken("", "%ext%", job.file), "");
}

TEST(ExpandToken, DateTokensReadTheLocalClock) {
    NamingJob job("/in/Photo.pcx");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(ExpandToken("%yyyy%", "%yyyy%", job.file), std::to_string(local.tm_year + 1900));
    const std::string month = ExpandToken("%mm%", "%mm%", job.file);
    ASSERT_EQ(month.size(), 2u);
    EXPECT_EQ(std::stoi(month), local.tm_mon + 1);
    // Day, hour, minute and second may change between this read and the expansion, so only their
    // two-digit width is checked.
    for (const char* token : {"%dd%", "%hh%", "%ii%", "%ss%"}) EXPECT_EQ(ExpandToken(token, token, job.file).size(), 2u) << token;
}

TEST(PadToFive, PadsShortNumbersAndKeepsTheFirstFiveDigitsOfLongOnes) {
    const struct { long long number; const char* text; } cases[] = {
        {1, "00001"}, {12, "00012"}, {99999, "99999"}, {123456, "12345"}, {0, "00000"},
    };
    // 123456 keeps its first five digits, 12345, rather than its last five.
    for (const auto& c : cases) EXPECT_EQ(PadToFive(c.number), c.text) << c.number;
}

TEST(BuildOutputPath, JoinsFolderSubfolderAndName) {
    NamingJob job("/in/sub/Photo.pcx");
    // Settings is shared, so its advanced part is saved here and restored at the end.
    const auto saved = Settings.advanced;
    Job.currentOutputFolder = "/out/";
    job.file.relativeSubfolder = "sub/";
    Settings.advanced.filenameMask = "%filename%.%ext%";
    Settings.advanced.keepSubfolders = 0;
    EXPECT_EQ(BuildOutputPath(job.file), "/out/Photo.jpg");
    Settings.advanced.keepSubfolders = 1;
    // With keepSubfolders set, the file's relative sub-folder goes between the output folder and
    // the expanded name.
    EXPECT_EQ(BuildOutputPath(job.file), "/out/sub/Photo.jpg");
    Settings.advanced = saved;
}

}  // namespace
