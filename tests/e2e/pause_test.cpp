// Waiting for a key at the end (-p) on a real terminal: the wait holds until a key arrives, and
// the terminal title is set only there. A batch's progress line shows only there too.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/support.h"

namespace {

struct Terminal {
    pid_t pid = -1;
    int master = -1;
};

Terminal StartOnTerminal(const std::vector<std::string>& args, const std::string& home) {
    Terminal t;
    t.pid = forkpty(&t.master, nullptr, nullptr, nullptr);
    if (t.pid == 0) {
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        std::vector<std::string> all{LUMADEX_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(LUMADEX_EXE, argv.data());
        _exit(127);
    }
    return t;
}

// Reads what the program writes until the text holds the wanted line, or the time is up.
std::string ReadUntil(int fd, const std::string& wanted, int timeoutMs) {
    std::string out;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

}  // namespace

TEST(PauseOnTerminal, WaitsForAKeyAfterAnError) {
    testing_support::TempDir home;
    Terminal t = StartOnTerminal({"-p", "-i"}, home.path());
    ASSERT_GT(t.pid, 0);
    const std::string shown = ReadUntil(t.master, "Error: Incorrect number of parameters\r\n", 10000);
    EXPECT_NE(shown.find("\033]0;Quillon PCX to JPG 2.7\007"), std::string::npos) << "title on a terminal";
    EXPECT_NE(shown.find("Error: Incorrect number of parameters"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Press any key to exit."), std::string::npos) << "no prompt after an error";

    int status = 0;
    EXPECT_FALSE(testing_support::ExitsWithin(t.pid, 300, status)) << "must wait for a key";
    ASSERT_EQ(write(t.master, "x", 1), 1);
    EXPECT_TRUE(testing_support::ExitsWithin(t.pid, 2000, status)) << "a key ends the wait";
    if (!WIFEXITED(status)) kill(t.pid, SIGKILL), waitpid(t.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);  // the refused run's code
    close(t.master);
}

TEST(PauseOnTerminal, PromptsAfterARun) {
    testing_support::TempDir home;
    Terminal t = StartOnTerminal({"-p", "-q", "-i", home / "missing.pcx"}, home.path());
    ASSERT_GT(t.pid, 0);
    const std::string shown = ReadUntil(t.master, "Press any key to exit.\r\n", 10000);
    EXPECT_NE(shown.find("Error: Invalid input file"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Press any key to exit."), std::string::npos) << shown;
    int status = 0;
    EXPECT_FALSE(testing_support::ExitsWithin(t.pid, 200, status));
    ASSERT_EQ(write(t.master, "\n", 1), 1);
    EXPECT_TRUE(testing_support::ExitsWithin(t.pid, 2000, status));
    if (!WIFEXITED(status)) kill(t.pid, SIGKILL), waitpid(t.pid, &status, 0);
    close(t.master);
}

namespace {

// A batch on a terminal shows its progress line while it lasts, then clears it before the last
// lines; -q shows none.
TEST(ProgressOnTerminal, ALineUpdatesInPlaceAndIsClearedAtTheEnd) {
    testing_support::TempDir home;
    const std::string folder = home / "many/";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 60; ++i)
        testing_support::WriteFile(folder + "p" + std::to_string(100 + i) + ".pcx",
                                   testing_support::EncodePcx(testing_support::MakeTestCard(900, 700)));
    for (const bool quiet : {false, true}) {
        std::vector<std::string> args = {"-i", folder, "-j", "1", "--filename-mask=%filename%-%n%.%ext%"};
        if (quiet) args.push_back("-q");
        std::filesystem::remove(folder + "p100-00001.jpg");
        Terminal t = StartOnTerminal(args, home.path());
        ASSERT_GT(t.pid, 0);
        // The line shows once a run has lasted half a second: the run is held still for longer
        // than that after its first file, whatever the speed of the machine.
        for (int waited = 0; waited < 30000 && !testing_support::FileExists(folder + "p100-00001.jpg"); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(t.pid, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        kill(t.pid, SIGCONT);
        const std::string shown = ReadUntil(t.master, quiet ? "\n" : "Files converted: 60 of 60\r\n", 60000);
        int status = 0;
        EXPECT_TRUE(testing_support::ExitsWithin(t.pid, 10000, status));
        close(t.master);
        if (quiet) {
            EXPECT_EQ(shown.find("MP/s"), std::string::npos) << shown;
            continue;
        }
        const auto line = shown.find(" of 60 files, ");
        ASSERT_NE(line, std::string::npos) << shown;
        EXPECT_NE(shown.find("MP/s"), std::string::npos);
        const auto start = shown.rfind('\r', line);  // drawn over from the start of the line
        ASSERT_NE(start, std::string::npos);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(shown[start + 1]))) << shown.substr(start, 40);
        EXPECT_NE(shown.find("\r\x1b[KConversion complete\r\n"), std::string::npos) << "cleared before the last lines";
    }
}

}  // namespace
