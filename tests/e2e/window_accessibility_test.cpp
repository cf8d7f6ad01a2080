// The real window on a virtual X server, read and operated as a screen reader and a keyboard user
// do: through the accessibility interface (AT-SPI) the drop-down lists tell their chosen entry and
// the menus their mnemonic keys, Alt and a letter open a menu and a letter picks its item; a
// damaged stored width opens a window no wider than the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/identity.h"
#include "support/support.h"
#include "support/virtual_display.h"

using namespace testing_support;

namespace {

using WindowAccessibility = VirtualDisplay;

// Splits a probe line on '|' into its fields. An empty line gives no fields, and "a||b" gives
// three fields, the middle one empty.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '|');) fields.push_back(field);
    // std::getline yields no field after a final '|', so the empty last field is added here.
    // "list|Output Folder:|" then gives three fields rather than two, which keeps the exact size
    // checks of the callers meaningful.
    if (!line.empty() && line.back() == '|') fields.emplace_back();
    return fields;
}

// The folders and environment of one window run: its own home, configuration and runtime folder.
struct Home {
    TempDir dir;
    Home(const std::string& config = "") {
        std::filesystem::create_directories(dir / "runtime");
        // Owner-only access is the mode the XDG base directory rules ask of a runtime folder.
        std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
        // The settings folder exists even when no configuration is given, so the program finds the
        // folder that config.ini lives in.
        std::filesystem::create_directories(dir / "config/Quillon/lumadex");
        if (!config.empty()) WriteFile(dir / "config/Quillon/lumadex/config.ini", config);
    }
    // Only these four variables are produced. Callers either pass the map as options.env or turn
    // each pair into NAME=value text for Launch.
    std::map<std::string, std::string> Environment(const std::string& display) const {
        return {{"DISPLAY", display},
                {"HOME", dir.path()},
                {"XDG_CONFIG_HOME", dir / "config"},
                {"XDG_RUNTIME_DIR", dir / "runtime"}};
    }
};

TEST_F(WindowAccessibility, ListsTellTheirChoiceAndMenusOpenByTheirLetters) {
    // Without any one of the three tools the probe cannot run, so the test is skipped rather than
    // failed.
    for (const char* tool : {"/usr/bin/dbus-run-session", "/usr/bin/python3", "/usr/bin/xdotool"})
        if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is missing (scripts/setup installs it)";
    Home home;
    std::filesystem::create_directories(home.dir / "pictures");
    const std::string picture = home.dir / "pictures/beach.pcx";
    // An 8 x 4 picture to open with. The output folder list is expected to show this picture's
    // folder, pictures/ under the home.
    WriteFile(picture, EncodePcx(MakeTestCard(8, 4)));
    RunOptions options;
    options.executable = "/usr/bin/dbus-run-session";
    options.env = home.Environment(display_);
    options.timeoutSeconds = 90;
    // RunLumadex starts options.executable, dbus-run-session, with these arguments. After its "--"
    // the session runs the probe script, which receives the program's path and the picture.
    const RunResult run =
        RunLumadex({"--", "/usr/bin/python3", std::string(LUMADEX_SOURCE_DIR) + "/tests/e2e/atspi_probe.py",
                    LUMADEX_EXE, picture},
                   options);
    // A timed-out run stops the test at once instead of parsing output that may be cut short.
    ASSERT_FALSE(run.timedOut) << run.err;
    std::map<std::string, std::string> lists, menus;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> items;
    std::vector<std::string> opened;
    std::stringstream lines(run.out);
    // Each probe line is a kind followed by its fields. Lines of any other kind or field count are
    // ignored, and a skip line skips the whole test with the probe's reason.
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() == 2 && f[0] == "skip") GTEST_SKIP() << f[1];
        if (f.size() == 3 && f[0] == "list") lists[f[1]] = f[2];
        if (f.size() == 3 && f[0] == "menu") menus[f[1]] = f[2];
        // Items are kept in the order the probe reported them, so the name sequence can be
        // compared with each menu's order below.
        if (f.size() == 4 && f[0] == "item") items[f[1]].emplace_back(f[2], f[3]);
        // Only the last opened line counts.
        if (f.size() == 3 && f[0] == "opened") opened = {f[1], f[2]};
    }
    // Every failure from here on carries the probe's full output.
    SCOPED_TRACE("the probe said:\n" + run.out + run.err);

    // The chosen entries, read without opening the lists.
    const std::map<std::string, std::string> expectedLists = {
        {"Output Folder:", home.dir / "pictures/"},
        {"Output Format:", "JPG (JPEG File Format)"},
    };
    // Map equality checks keys and values alike, so a list that was not expected fails too.
    EXPECT_EQ(lists, expectedLists);

    const std::map<std::string, std::string> expectedMenus = {
        {"File", "Alt+F"}, {"Converter", "Alt+C"}, {"Help", "Alt+H"}};
    EXPECT_EQ(menus, expectedMenus);
    const std::map<std::string, std::vector<std::string>> expectedItems = {
        {"File", {"New", "Add Input File...", "Queued Files...", "Select Output Folder...", "Exit"}},
        {"Converter", {"Convert", "Preview...", "Find a File Converter...", "Preferences..."}},
        {"Help",
         {"User Manual...", "Send Feedback", "Visit the Program's Homepage", "Check For a New Version", "About..."}},
    };
    // items[menu] makes an empty entry for a menu the probe never reported; that menu then fails
    // on its names instead of being skipped.
    for (const auto& [menu, names] : expectedItems) {
        std::vector<std::string> read;
        std::set<std::string> keys;
        for (const auto& [name, key] : items[menu]) {
            read.push_back(name);
            // Every item has a key of its own within its menu.
            EXPECT_FALSE(key.empty()) << menu << " > " << name;
            // insert().second is false when the key is already in the set, which flags a letter
            // used twice in one menu.
            EXPECT_TRUE(keys.insert(key).second) << menu << " > " << name << ": " << key << " twice";
        }
        EXPECT_EQ(read, names) << menu;
    }
    // Alt+H opened Help, and About's letter opened the About window.
    EXPECT_EQ(opened, std::vector<std::string>({"Help", "About..."}));
}

TEST_F(WindowAccessibility, ADamagedStoredWidthOpensNoWiderThanTheScreen) {
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is missing (scripts/setup installs it)";
    // Two stored widths, the largest 32-bit int and 5000, must both come out clamped to the
    // screen.
    for (const char* width : {"2147483647", "5000"}) {
        SCOPED_TRACE(std::string("Width = ") + width);
        // The stored geometry asks for a window that is not maximized, placed at 0,0 with the
        // given width. The file uses CRLF line ends.
        Home home(std::string("[General]\r\nSave Window Position = 1\r\n[Window]\r\nIsMaximized = 0\r\nWidth = ") +
                  width + "\r\nHeight = 260\r\nX = 0\r\nY = 0\r\n");
        // Launch takes the whole environment as a list, so PATH is added beside Home's four
        // variables.
        std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
        for (const auto& [name, value] : home.Environment(display_)) environment.push_back(name + "=" + value);
        pid_t program = Launch({LUMADEX_EXE}, environment);
        const RunResult found =
            OnDisplay("/usr/bin/xdotool", {"search", "--sync", "--onlyvisible", "--name", "^" + MakeTitle() + "$"}, 30);
        // The first line of the search output is the first matching window id. It is empty when no
        // window was found.
        const std::string window = found.out.substr(0, found.out.find('\n'));
        ASSERT_FALSE(window.empty()) << found.err;
        // --shell prints KEY=value lines, such as WIDTH=510, which the loop below reads into the
        // map.
        const RunResult geometry = OnDisplay("/usr/bin/xdotool", {"getwindowgeometry", "--shell", window});
        std::map<std::string, int> values;
        std::stringstream lines(geometry.out);
        for (std::string line; std::getline(lines, line);)
            if (const auto equals = line.find('='); equals != std::string::npos)
                values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        EXPECT_GE(values["WIDTH"], 510) << geometry.out;
        EXPECT_LE(values["WIDTH"], 1280) << geometry.out;
        // The memory of a window of the screen's size, not of one 32767 pixels wide.
        const std::string status = ReadFile("/proc/" + std::to_string(program) + "/status");
        const auto rss = status.find("VmRSS:");
        ASSERT_NE(rss, std::string::npos);
        // The VmRSS value is in kB. The +6 skips "VmRSS:", and atol skips the spaces that follow
        // it. The limit is 400 * 1024 kB.
        EXPECT_LT(std::atol(status.c_str() + rss + 6), 400L * 1024) << "kB resident";
        // Each width gets its own program run and home, so this one is stopped before the next
        // starts.
        Stop(program);
    }
}

// A second start hands its file to the open window; the queued-files list and the result window
// are read and operated through the accessibility interface.
TEST_F(WindowAccessibility, TheQueueTheHandOverAndTheResultWindowAreReachable) {
    for (const char* tool : {"/usr/bin/dbus-run-session", "/usr/bin/python3"})
        if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is missing (scripts/setup installs it)";
    Home home;
    const std::string pictures = home.dir / "pictures/";
    std::filesystem::create_directories(pictures);
    for (const char* name : {"a.pcx", "b.pcx", "c.pcx"}) WriteFile(pictures + name, EncodePcx(MakeTestCard(8, 4)));
    // 200 bytes of 'x' are not a valid picture; this file must be reported as failed.
    WriteFile(pictures + "bad.pcx", std::string(200, 'x'));
    RunOptions options;
    options.executable = "/usr/bin/dbus-run-session";
    options.env = home.Environment(display_);
    options.timeoutSeconds = 120;
    // The probe's arguments split at the second "--". a.pcx, b.pcx and bad.pcx go to the first
    // start and c.pcx to the one that follows, as the input counts of 3 and then 4 show.
    const RunResult run = RunLumadex({"--", "/usr/bin/python3", std::string(LUMADEX_SOURCE_DIR) + "/tests/e2e/atspi_batch_probe.py",
                                      LUMADEX_EXE, pictures + "a.pcx", pictures + "b.pcx", pictures + "bad.pcx", "--",
                                      pictures + "c.pcx"},
                                     options);
    ASSERT_FALSE(run.timedOut) << run.err;
    std::vector<std::vector<std::string>> facts;
    std::stringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() == 2 && f[0] == "skip") GTEST_SKIP() << f[1];
        // The accessibility bus's daemons may print a line of their own when they start.
        if (f.size() >= 2) facts.push_back(f);
    }
    SCOPED_TRACE("the probe said:\n" + run.out + run.err);
    // The folder as reported, without its trailing slash.
    const std::string folder = pictures.substr(0, pictures.size() - 1);
    const std::vector<std::vector<std::string>> expected = {
        {"input", "3 files from " + folder},
        {"second", "0"},
        {"input", "4 files from " + folder},
        {"rows", "a.pcx;b.pcx;bad.pcx;c.pcx"},
        {"count", "3 files queued"},
    };
    // One line beyond the expected facts must follow: the result.
    ASSERT_GE(facts.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(facts[i], expected[i]);
    const std::vector<std::string>& result = facts[expected.size()];
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], "result");
    // Two of three: c.pcx was taken off the queue, a.pcx and b.pcx converted, and bad.pcx failed.
    EXPECT_EQ(result[1], "Converted: 2 of 3. Failed: 1, skipped: 0.");
    // rfind with position 0 is a starts-with test; the text after "failed: " is not checked.
    EXPECT_EQ(result[2].rfind(pictures + "bad.pcx: failed: ", 0), 0u) << result[2];
    EXPECT_TRUE(FileExists(pictures + "a.jpg"));
    EXPECT_FALSE(FileExists(pictures + "c.jpg")) << "removed from the queue";
}

}  // namespace
