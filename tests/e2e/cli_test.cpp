// Command-line behaviour that case folders cannot express: a second running copy, and long
// parameter lists.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/identity.h"
#include "support/support.h"

using namespace testing_support;

namespace {
// Holds the instance guard the way a running copy does, for as long as it lives.
class HeldGuard {
public:
    explicit HeldGuard(const std::string& runtimeFolder) {
        const std::string path = runtimeFolder + MakeTitle() + ".lock";
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        locked_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldGuard() {
        if (fd_ >= 0) close(fd_);
    }
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

// The guard belongs to window mode: console runs go on beside a running window, and a second
// window-mode start says in one line why it ends.
TEST(InstanceGuard, ConsoleRunsIgnoreIt_ASecondWindowSaysSo) {
    TempDir runtime, work;
    WriteFile(work / "a.pcx", EncodePcx(MakeTestCard(8, 4)));
    RunOptions options;
    options.env["XDG_RUNTIME_DIR"] = runtime.path();
    HeldGuard guard(runtime.path());
    ASSERT_TRUE(guard.locked());
    struct Case {
        std::vector<std::string> args;
        std::string outStart;  // the start of standard output
        int exitCode = 0;
    };
    for (const Case& c : {Case{{"-h"}, " \n"}, Case{{"-v"}, "2.7\n"}, Case{{"-i"}, "Error: ", 1},
                          Case{{"-i", work / "a.pcx", "-q"}, ""}}) {
        const RunResult result = RunLumadex(c.args, options);
        EXPECT_EQ(result.out.rfind(c.outStart, 0), 0u) << c.args[0] << ": " << result.out;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
    }
    EXPECT_TRUE(FileExists(work / "a.jpg")) << "the conversion ran beside the window";

    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {work / "a.pcx"}}) {
        const RunResult result = RunLumadex(args, options);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "lumadex: " + MakeTitle() + " is already open in a window of this user\n");
        EXPECT_EQ(result.exitCode, 0);
    }
}

TEST(ParameterList, EveryParameterIsReadHoweverLongTheList) {
    // 200 ignored parameters push the interesting ones far past the first 128.
    std::vector<std::string> args(200, "ignored");
    args.push_back("-i");
    RunResult result = RunLumadex(args);
    EXPECT_EQ(result.out, "Error: Incorrect number of parameters\n");
    EXPECT_EQ(result.exitCode, 1);

    args.back() = "--width=";
    args.insert(args.begin(), {"-i", "a.pcx"});
    result = RunLumadex(args);
    EXPECT_EQ(result.out, "Error: Incorrect number of parameters\n");

    // An input named only at parameter 300 still selects command-line mode: the banner shows.
    std::vector<std::string> late(300, "x");
    late.insert(late.end(), {"-i", "missing.pcx"});
    result = RunLumadex(late);
    EXPECT_EQ(result.out.rfind(MakeTitle() + "\n", 0), 0u) << result.out;
    EXPECT_EQ(result.exitCode, 1);  // the missing input refuses the run
}
}  // namespace
