// The conversion worker thread: plans and converts the input file map with the batch engine.
#include "engine/worker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <unordered_map>

#include "engine/batch.h"
#include "engine/job.h"

ConversionProgress Progress;
LastRunRecord LastRun;

namespace {
// The pause and the test hold. The worker waits on the condition variable at a checkpoint while
// either is on; the thread that paused it wakes it by clearing them.
struct WorkerGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool paused = false;
    std::optional<WorkerStep> holdAt;     // the test hook's step, until the worker reaches it
    bool held = false;                    // the worker reached holdAt and waits for ReleaseWorker
    std::optional<WorkerStep> waitingAt;  // where the worker waits now
};
WorkerGate Gate;

}  // namespace

void ResetProgress() {
    std::lock_guard lock(Progress.mutex);
    Progress.currentIndex = 0;
    Progress.currentFile.clear();
    Progress.convertedCount = 0;
    Progress.runFlag = 1;
    Progress.doneCount = 0;
    std::lock_guard gate(Gate.mutex);
    Gate.paused = false;
}

int ConversionWorker(void*) {
    std::uint64_t budget = DefaultMemoryBudget();
    if (!Batch.memoryText.empty()) ReadMemorySize(Batch.memoryText, budget);
    const BatchPlan plan = PlanBatch(budget);
    LastRun = LastRunRecord{plan.error, {}, {}};
    if (!plan.error.empty()) {
        WorkerCheckpoint(WorkerStep::BeforeEnd);
        std::lock_guard lock(Progress.mutex);
        Progress.convertedCount = 0;
        return 0;
    }
    RunRequest request;
    request.jobs = Batch.jobsGiven ? Batch.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    request.memoryBudget = budget;
    request.debugLines = Job.consoleMode && Job.debugWord == "DEBUG";
    request.fileDone = [](const FileResult&, const PlannedFile&) { ++Progress.doneCount; };
    BatchTotals totals;
    std::vector<FileResult> results = RunBatch(plan, request, totals);
    MoveNamingValuesOn(plan, results);
    LastRun.totals = totals;
    LastRun.results = std::move(results);
    return 0;
}

void MoveNamingValuesOn(const BatchPlan& plan, const std::vector<FileResult>& results) {
    // The next run goes on after the highest number a converted file used, with a new random
    // number, as after one conversion after another.
    std::unordered_map<std::string, std::int32_t> counters;
    for (const PlannedFile& planned : plan.files) counters.emplace(planned.work.inputPath, planned.work.counter);
    bool any = false;
    for (const FileResult& result : results) {
        if (result.outcome != FileOutcome::Converted) continue;
        const std::int32_t used = counters[result.file];
        if (used >= Job.counter) Job.counter = used + 1;
        any = true;
    }
    if (any) Job.randomNumber = NewRandomNumber();
}

std::thread StartConversionWorker(std::atomic<bool>* ended, void (*whenEnded)()) {
    if (ended) ended->store(false);
    return std::thread([ended, whenEnded] {
        ConversionWorker(nullptr);
        if (ended) ended->store(true);
        if (whenEnded) whenEnded();
    });
}

void RequestStop() {
    std::lock_guard lock(Progress.mutex);
    Progress.runFlag = 0;
}

namespace {
thread_local CheckpointAnswer OwnAnswer = nullptr;
thread_local void* OwnAnswerContext = nullptr;
}  // namespace

void AnswerCheckpointsOnThisThread(CheckpointAnswer answer, void* context) {
    OwnAnswer = answer;
    OwnAnswerContext = context;
}

bool WorkerCheckpoint(WorkerStep step) {
    if (OwnAnswer) return OwnAnswer(step, OwnAnswerContext);
    std::unique_lock lock(Gate.mutex);
    if (Gate.holdAt == step) Gate.held = true;
    if (!Gate.paused && !Gate.held) return true;
    Gate.waitingAt = step;
    Gate.changed.notify_all();
    Gate.changed.wait(lock, [] { return !Gate.paused && !Gate.held; });
    Gate.waitingAt.reset();
    Gate.changed.notify_all();
    return true;
}

void PauseWorker() {
    std::lock_guard lock(Gate.mutex);
    Gate.paused = true;
}

void ResumeWorker() {
    std::lock_guard lock(Gate.mutex);
    Gate.paused = false;
    Gate.changed.notify_all();
}

void HoldWorkerAt(WorkerStep step) {
    std::lock_guard lock(Gate.mutex);
    Gate.holdAt = step;
}

void ReleaseWorker() {
    std::lock_guard lock(Gate.mutex);
    Gate.holdAt.reset();
    Gate.held = false;
    Gate.changed.notify_all();
}

bool WaitForWorkerAt(WorkerStep step, int milliseconds) {
    std::unique_lock lock(Gate.mutex);
    return Gate.changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [step] { return Gate.waitingAt == step; });
}
