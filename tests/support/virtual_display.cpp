// The virtual X server of window tests and the launching of programs against it.
#include "support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace testing_support {

// The child points standard input, output and error at /dev/null and closes descriptors 3 to 1023
// except keepOpen. It then calls execve, which does no PATH search, so command[0] must be a full
// path; exit code 127 means exec failed.
pid_t Launch(const std::vector<std::string>& command, const std::vector<std::string>& environment, int keepOpen) {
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
        // _exit skips the atexit handlers and stream flushes that the forked copy of the test
        // process would otherwise run.
        _exit(127);
    }
    return pid;
}

// The blocking waitpid after SIGKILL reaps the child. Setting pid to -1 makes later calls do
// nothing, so TearDown after a skipped SetUp is harmless.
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

void VirtualDisplay::SetUp() {
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // With -displayfd, Xvfb writes its chosen display number and a newline to that descriptor,
    // which Launch leaves open as keepOpen.
    server_ = Launch({xvfb, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                      "-noreset"},
                     {"PATH=/usr/bin:/bin"}, pipeFds[1]);
    // Closing the parent's write end lets read see end of file if Xvfb exits without writing.
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    pollfd p{pipeFds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Reads one byte at a time until a newline, end of file or the 20 s deadline; for example
    // "99\n" gives display ":99".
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

void VirtualDisplay::TearDown() { Stop(server_); }

// Reusing RunLumadex gives the helper the same private XDG folders, with DISPLAY added.
RunResult VirtualDisplay::OnDisplay(const std::string& program, const std::vector<std::string>& args, double seconds) {
    RunOptions options;
    options.executable = program;
    options.env["DISPLAY"] = display_;
    options.timeoutSeconds = seconds;
    return RunLumadex(args, options);
}

}  // namespace testing_support
