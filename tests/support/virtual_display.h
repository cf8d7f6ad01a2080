// Tests of the real window on a virtual X server of their own: starting programs against it and
// the server itself (skipped where Xvfb cannot run).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/support.h"

namespace testing_support {

// Starts a program with exactly the given environment, standard streams on /dev/null and no open
// descriptor but keepOpen.
pid_t Launch(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             int keepOpen = -1);
// Ends a launched program (SIGTERM, then SIGKILL after 3 s) and reaps it; pid becomes -1.
void Stop(pid_t& pid);

// A virtual X server of its own on the first free display; it tells its number through a pipe.
class VirtualDisplay : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a helper program (xdotool) against the virtual display.
    RunResult OnDisplay(const std::string& program, const std::vector<std::string>& args, double seconds = 20);

    pid_t server_ = -1;
    std::string display_;
};

}  // namespace testing_support
