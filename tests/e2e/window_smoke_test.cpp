// Window mode of the real executable on a virtual X server: the main window appears with its
// title and Exit ends the program with config.ini written; -T writes two pictures of the window;
// without a display the program says so in one line and ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FreeImage.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/identity.h"
#include "support/support.h"

using namespace testing_support;

namespace {

pid_t Launch(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             int keepOpen = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepOpen) close(fd);
        std::vector<std::string> args = command, env = environment;
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    if (!ExitsWithin(pid, 3000, status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

// A virtual X server of our own on the first free display; it tells its number through a pipe.
class VirtualDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        server_ = Launch({xvfb, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x800x24", "-nolisten",
                          "tcp", "-noreset"},
                         {"PATH=/usr/bin:/bin"}, pipeFds[1]);
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        pollfd p{pipeFds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && poll(&p, 1, 100) >= 0) {
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            if (read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(pipeFds[0]);
        if (number.empty()) {
            Stop(server_);
            GTEST_SKIP() << "Xvfb could not start a virtual display";
        }
        display_ = ":" + number;
    }
    void TearDown() override { Stop(server_); }

    // Runs a helper program (xdotool) against the virtual display.
    RunResult OnDisplay(const std::string& program, const std::vector<std::string>& args, double seconds = 20) {
        RunOptions options;
        options.executable = program;
        options.env["DISPLAY"] = display_;
        options.timeoutSeconds = seconds;
        return RunLumadex(args, options);
    }

    pid_t server_ = -1;
    std::string display_;
};

using WindowSmoke = VirtualDisplay;

TEST_F(WindowSmoke, TheWindowAppearsWithItsTitleAndExitSavesTheConfiguration) {
    ASSERT_EQ(access("/usr/bin/xdotool", X_OK), 0) << "xdotool is missing (scripts/setup installs it)";
    TempDir home;
    std::filesystem::create_directories(home / "runtime");
    pid_t program = Launch({LUMADEX_EXE}, {"DISPLAY=" + display_, "HOME=" + home.path(),
                                           "XDG_CONFIG_HOME=" + home / "config", "XDG_RUNTIME_DIR=" + home / "runtime",
                                           "PATH=/usr/bin:/bin"});
    const std::string title = "^" + MakeTitle() + "$";
    const RunResult found = OnDisplay("/usr/bin/xdotool", {"search", "--sync", "--onlyvisible", "--name", title}, 30);
    const std::string window = found.out.substr(0, found.out.find('\n'));
    EXPECT_FALSE(window.empty()) << "no visible window titled " << MakeTitle() << "; xdotool said: " << found.err;
    // The image library and the network stack are loaded on first use, not with the window.
    const std::string maps = ReadFile("/proc/" + std::to_string(program) + "/maps");
    EXPECT_NE(maps.find("lumadex-gui.so"), std::string::npos);
    for (const char* library : {"libfreeimage", "libQt6Network", "lumadex-net.so"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded with the window";
    if (!window.empty()) {
        OnDisplay("/usr/bin/xdotool", {"windowfocus", "--sync", window});
        OnDisplay("/usr/bin/xdotool", {"key", "--clearmodifiers", "alt+x"});
    }
    int status = -1;
    const bool ended = ExitsWithin(program, 15000, status);
    if (!ended) Stop(program);
    ASSERT_TRUE(ended) << "Alt+X did not end the program";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::string config = ReadFile(home / "config/Quillon/lumadex/config.ini");
    EXPECT_NE(config.find("[General]"), std::string::npos) << "config.ini: " << config;
}

TEST_F(WindowSmoke, ScreenshotModeWritesTheWindowAndItsSmallCopy) {
    TempDir out;
    RunOptions options;
    options.env["DISPLAY"] = display_;
    const RunResult result = RunLumadex({"-T", out.path()}, options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    const Bitmap shot = LoadPicture(out / "lumadex1.jpg");
    const Bitmap small = LoadPicture(out / "lumadex1x.jpg");
    ASSERT_TRUE(shot) << result.err;
    ASSERT_TRUE(small) << result.err;
    const int w = static_cast<int>(FreeImage_GetWidth(shot.get()));
    const int h = static_cast<int>(FreeImage_GetHeight(shot.get()));
    // A bare X server draws no frame: the outer size is the client width and 260 plus the menu bar.
    EXPECT_EQ(w, 510);
    EXPECT_GT(h, 260 + 10);
    EXPECT_LT(h, 260 + 80);
    EXPECT_EQ(FreeImage_GetWidth(small.get()), 180u);
    EXPECT_EQ(static_cast<int>(FreeImage_GetHeight(small.get())), static_cast<int>(std::floor(180.0 * h / w + 0.5)));
    // Copied from the screen where the window is: mostly the window's light background, not the
    // server's black and white root pattern.
    int light = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = PixelAt(shot.get(), x, y);
            if (p.r + p.g + p.b > 3 * 200) ++light;
        }
    EXPECT_GT(light, w * h / 2) << "the picture does not show the window";
}

// The display number of a server that does not exist.
std::string UnusedDisplay() {
    for (int n = 917; n < 999; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
    return ":999";
}

TEST(WindowWithoutDisplay, OneLineOnStandardErrorAndAnOrderlyEnd) {
    struct Case {
        const char* what;
        std::string display;  // empty: DISPLAY unset
    };
    TempDir out, runtime;
    for (const Case& c : {Case{"no DISPLAY", ""}, Case{"DISPLAY naming no server", UnusedDisplay()}}) {
        RunOptions options;
        options.env["QT_QPA_PLATFORM"] = "";
        options.env["XDG_RUNTIME_DIR"] = runtime.path();  // private, as a session's runtime folder is
        if (!c.display.empty()) options.env["DISPLAY"] = c.display;
        for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-T", out.path()}, {"-U"}}) {
            const std::string what = std::string(c.what) + (args.empty() ? "" : ", " + args[0]);
            const RunResult result = RunLumadex(args, options);
            ASSERT_FALSE(result.timedOut) << what;
            EXPECT_EQ(result.exitCode, 0) << what;
            EXPECT_EQ(result.out, "") << what;
            ASSERT_FALSE(result.err.empty()) << what;
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << what << ": one line, got: " << result.err;
            EXPECT_NE(result.err.find("-i FILE"), std::string::npos) << what << ": " << result.err;
        }
    }
}

}  // namespace
