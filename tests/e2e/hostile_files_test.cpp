// The console run against files another account could plant: names that carry terminal
// commands, profiles that never end, and a re-converted private output.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/support.h"

using namespace testing_support;

namespace {

TEST(HostileFiles, ControlCharactersInANameAreShownEscapedAndTheNameIsKept) {
    TempDir work;
    // The literal is split so that "\x9b" ends before "2J": a hex escape swallows every hex digit
    // that follows it, and "2" is one.
    const std::string name = "title\x1b]0;owned\x07-\x9b" "2J";
    WriteFile(work / (name + ".pcx"), EncodePcx(MakeTestCard(8, 8)));
    RunOptions options;
    options.workingDirectory = work.path();
    const RunResult result = RunLumadex({"-d", "-i", name + ".pcx"}, options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find('\x07'), std::string::npos);
    EXPECT_EQ(result.out.find('\x9b'), std::string::npos);
    // Each control byte is expected as a backslash, "x" and two lowercase hex digits, with the
    // rest of the name unchanged.
    const std::string shown = "title\\x1b]0;owned\\x07-\\x9b2J";
    EXPECT_NE(result.out.find("Input: " + shown + ".pcx\n"), std::string::npos) << result.out;
    // The output line shows the absolute path, escaped the same way.
    EXPECT_NE(result.out.find("Saving As: " + work.path() + shown + ".jpg\n"), std::string::npos);
    EXPECT_NE(result.out.find("\nOK\n"), std::string::npos);
    // Only the display is escaped: the file on disk carries the real bytes.
    EXPECT_TRUE(LoadPicture(work / (name + ".jpg")));  // the file itself has the real name
}

TEST(HostileFiles, AProfileThatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
    TempDir work;
    // A FIFO with no writer would block a reader that opens it. /dev/zero never ends, and truncate
    // makes huge.ini 202 MiB without writing its data.
    ASSERT_EQ(mkfifo((work / "pipe.ini").c_str(), 0600), 0);
    WriteFile(work / "huge.ini", "[CLI]\n");
    ASSERT_EQ(truncate((work / "huge.ini").c_str(), 202 * 1024 * 1024), 0);
    WriteFile(work / "a.pcx", EncodePcx(MakeTestCard(8, 8)));
    RunOptions options;
    options.workingDirectory = work.path();
    // The timeout turns a hang into a reported failure, while the 5 second bound demands that the
    // refusal come quickly.
    options.timeoutSeconds = 10;
    for (const std::string& profile : std::vector<std::string>{"/dev/zero", work / "pipe.ini", work / "huge.ini"}) {
        SCOPED_TRACE(profile);
        const RunResult result = RunLumadex({"-i", "a.pcx", "--profile=" + profile}, options);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.out, "Error: Invalid profile file\n");
        EXPECT_LT(result.seconds, 5);
        EXPECT_FALSE(FileExists(work / "a.jpg"));
    }
}

TEST(HostileFiles, AReconvertedPrivateOutputStaysPrivate) {
    TempDir work;
    WriteFile(work / "a.pcx", EncodePcx(MakeTestCard(8, 8)));
    WriteFile(work / "a.jpg", "old");
    // The old output is made owner-only before the run.
    ASSERT_EQ(chmod((work / "a.jpg").c_str(), 0600), 0);
    RunOptions options;
    options.workingDirectory = work.path();
    const RunResult result = RunLumadex({"-i", "a.pcx"}, options);
    EXPECT_EQ(result.exitCode, 0);
    struct stat info {};
    ASSERT_EQ(stat((work / "a.jpg").c_str(), &info), 0);
    // After the run replaces the file, its permission bits must still be exactly 0600, not
    // widened.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(LoadPicture(work / "a.jpg"));
}

}  // namespace
