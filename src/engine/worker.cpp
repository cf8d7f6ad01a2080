// The conversion worker thread: walks the input file map, converts, names and stamps outputs.
#include "engine/worker.h"

#include <chrono>
#include <condition_variable>
#include <optional>

#include "base/platform.h"
#include "engine/file_work.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "engine/pipeline.h"
#include "settings/settings.h"

ConversionProgress Progress;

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

// Gives the output its modification time by Advanced/File Timestamp. Failures are ignored.
void ApplyTimestamp(const FileWork& file) {
    switch (file.settings->advanced.fileTimestamp) {
        case 1: {  // ORIGINAL
            const std::int64_t original = FileModificationTime(file.inputPath);
            if (original >= 0) SetFileModificationTime(file.outputPath, original);
            break;
        }
        case 2:  // CUSTOM
            SetFileModificationTime(file.outputPath, file.settings->advanced.customTimestamp);
            break;
        default:  // CURRENT: the time the save gave it
            break;
    }
}
}  // namespace

void ResetProgress() {
    std::lock_guard lock(Progress.mutex);
    Progress.currentIndex = 0;
    Progress.currentFile.clear();
    Progress.convertedCount = 0;
    Progress.runFlag = 1;
    std::lock_guard gate(Gate.mutex);
    Gate.paused = false;
}

int ConversionWorker(void*) {
    const bool debug = Job.consoleMode && Job.debugWord == "DEBUG";
    std::int32_t started = 0, converted = 0;
    // The flag is tested before the map is advanced, so a stop never skips a started input.
    for (auto entry = InputFiles.begin(); Progress.runFlag != 0 && entry != InputFiles.end(); ++entry) {
        ++started;
        FileWork file = FileWorkFromJob(entry->first);
        file.relativeSubfolder = entry->second.relativeSubfolder;
        {
            std::lock_guard lock(Progress.mutex);
            Progress.currentIndex = started;
            Progress.currentFile = file.inputPath;
        }
        WorkerCheckpoint(WorkerStep::BeforeInput);
        if (debug) PrintLine("Processing: " + file.inputPath);
        const bool ok = ConvertOneImage(file);
        if (debug) {
            PrintLine("Saving As: " + file.outputPath);
            PrintLine(ok ? "OK" : "Not OK");
        }
        if (!ok) continue;
        ++converted;
        Job.randomNumber = NewRandomNumber();
        ++Job.counter;
        ApplyTimestamp(file);
    }
    WorkerCheckpoint(WorkerStep::BeforeEnd);
    std::lock_guard lock(Progress.mutex);
    Progress.convertedCount = converted;
    return 0;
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
