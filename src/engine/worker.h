// The conversion worker: the thread that converts the queued inputs, and the progress block it
// shares with the thread that started it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/batch.h"

struct ConversionProgress {
    std::mutex mutex;                 // guards the three values below while the worker runs
    std::int32_t currentIndex = 0;    // 1-based number of the input being converted
    std::string currentFile;          // full path of the input being converted
    std::int32_t convertedCount = 0;  // inputs saved successfully, written once at the end
    std::atomic<std::uint8_t> runFlag{1};  // 0 asks the worker to stop before the next input
    std::atomic<std::int32_t> doneCount{0};  // inputs finished so far (converted, failed or skipped)
};

extern ConversionProgress Progress;

// Clears the progress block for a new run: index 0, no file, count 0, run flag 1, not paused.
void ResetProgress();
// The thread procedure: plans and converts every queued input with the batch engine while the
// run flag allows (several at once, within the memory budget); returns 0.
int ConversionWorker(void* unused);
// Starts ConversionWorker on its own thread. When given, *ended becomes true once it has returned
// (the starter's test whether the worker is still running), and then whenEnded runs on the
// worker's thread (a window uses it to look at the result at once rather than at its next poll).
std::thread StartConversionWorker(std::atomic<bool>* ended = nullptr, void (*whenEnded)() = nullptr);
// Asks a running worker to stop before its next input.
void RequestStop();

// Places in a run where the worker honours a pause: before each input, between the steps of the
// single-image pipeline, and before it stores its count and ends. It never waits while it holds
// the progress block's mutex.
enum class WorkerStep : int { BeforeInput, Loaded, Transformed, Adjusted, Drawn, BeforeSave, BeforeEnd };

// Called by the worker at each of those places: waits while the worker is paused (or held there).
// True to go on; false only on a thread that answers its own checkpoints and wants the picture
// abandoned (the pipeline then hands back no picture).
bool WorkerCheckpoint(WorkerStep step);
// A thread that runs the pipeline outside a conversion run (the preview) answers the checkpoints
// itself: answer says whether to go on, and the conversion's pause and hold leave that thread
// alone. A null answer gives the thread back to the conversion's gate.
using CheckpointAnswer = bool (*)(WorkerStep step, void* context);
void AnswerCheckpointsOnThisThread(CheckpointAnswer answer, void* context);
// A cooperative pause: the worker stops at its next checkpoint and waits there until resumed.
// To stop a paused run, clear the run flag first and then resume: the files in hand are
// finished and no worker starts another one.
void PauseWorker();
void ResumeWorker();

// Test hook: the worker waits at the next checkpoint of this step until ReleaseWorker, so that a
// test can look at a run at a known point without depending on timing.
void HoldWorkerAt(WorkerStep step);
void ReleaseWorker();
// Waits (at most the given time) until the worker is waiting at this step; true when it is.
bool WaitForWorkerAt(WorkerStep step, int milliseconds);
