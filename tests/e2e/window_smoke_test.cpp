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
#include "support/virtual_display.h"

using namespace testing_support;

namespace {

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
