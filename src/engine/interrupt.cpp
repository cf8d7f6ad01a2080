// Ctrl+C in a console run: the signal handler clears the run flag of the progress block, so the
// workers start no further file, and notes that the run was interrupted. Both are lock-free
// atomics, which a signal handler may store.
#include "engine/interrupt.h"

#include <csignal>

#include <atomic>

#include "engine/worker.h"

namespace {
std::atomic<bool> Arrived{false};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::uint8_t>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
    Arrived.store(true);
    Progress.runFlag.store(0);
}
}  // namespace

void InstallInterruptStop() {
    Arrived = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second Ctrl+C ends the program at once
    sigaction(SIGINT, &action, nullptr);
}

void RemoveInterruptStop() { std::signal(SIGINT, SIG_DFL); }

bool InterruptArrived() { return Arrived.load(); }
