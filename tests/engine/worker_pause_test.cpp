// The worker's cooperative pause: it waits at its checkpoints while paused, never while it holds
// the progress block's mutex, and a stop asked for after the resume still lets the file in hand
// finish.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/format_tables.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "engine/output_depth.h"
#include "engine/worker.h"
#include "settings/format_lists.h"
#include "settings/settings.h"
#include "support/support.h"
#include "worker_fixture.h"

using namespace testing_support;

namespace {

// Each test starts with one picture, card.pcx, in the map; outputs are named card.jpg.
class WorkerPauseTest : public WorkerTest {
protected:
    void SetUp() override {
        WorkerTest::SetUp();
        Settings.advanced.filenameMask = "%filename%.%ext%";
        ASSERT_TRUE(AddInputFile(Picture("card.pcx")));
    }
    void TearDown() override {
        ReleaseWorker();
        ResumeWorker();
        WorkerTest::TearDown();
    }
    static int Converted() {
        std::lock_guard lock(Progress.mutex);
        return Progress.convertedCount;
    }
};

}  // namespace

TEST_F(WorkerPauseTest, APausedWorkerStaysAtItsCheckpointUntilResumed) {
    // Held at each step in turn, then paused and released: only the resume lets it go on.
    for (const WorkerStep step : {WorkerStep::BeforeInput, WorkerStep::Loaded, WorkerStep::Transformed,
                                  WorkerStep::Adjusted, WorkerStep::Drawn, WorkerStep::BeforeSave,
                                  WorkerStep::BeforeEnd}) {
        SCOPED_TRACE(static_cast<int>(step));
        ResetProgress();
        std::filesystem::remove(dir / "card.jpg");
        HoldWorkerAt(step);
        std::atomic<bool> ended{false};
        std::thread worker = StartConversionWorker(&ended);
        ASSERT_TRUE(WaitForWorkerAt(step, 10000));
        PauseWorker();
        ReleaseWorker();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_TRUE(WaitForWorkerAt(step, 0));
        EXPECT_FALSE(ended.load());
        {
            // The mutex is free while the worker waits: the window can read the progress.
            std::unique_lock lock(Progress.mutex, std::try_to_lock);
            EXPECT_TRUE(lock.owns_lock());
            EXPECT_EQ(Progress.currentIndex, 1);
        }
        ResumeWorker();
        worker.join();
        EXPECT_TRUE(ended.load());
        EXPECT_EQ(Converted(), 1);
        EXPECT_TRUE(FileExists(dir / "card.jpg"));
    }
}

TEST_F(WorkerPauseTest, AStopAfterTheResumeFinishesTheFileInHand) {
    HoldWorkerAt(WorkerStep::Loaded);
    std::thread worker = StartConversionWorker();
    ASSERT_TRUE(WaitForWorkerAt(WorkerStep::Loaded, 10000));
    PauseWorker();
    ReleaseWorker();
    ResumeWorker();
    RequestStop();
    worker.join();
    EXPECT_EQ(Converted(), 1);
    EXPECT_EQ(Progress.runFlag, 0);
}

TEST_F(WorkerPauseTest, ANewRunStartsUnpaused) {
    PauseWorker();
    ResetProgress();
    std::thread worker = StartConversionWorker();
    worker.join();  // would wait for ever if the pause had outlived the reset
    EXPECT_EQ(Converted(), 1);
}
