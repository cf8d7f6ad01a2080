// The batch engine: finding the inputs (PCX files, folders, list files, a list on standard
// input), planning every output before the first write, and converting the planned files on
// several threads within a memory budget, with a result for every file and the run's totals.
// The single-file conversion of the window and of `-i one.pcx` runs through the same engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/file_work.h"

// The batch options of the command line, read-only while a run converts.
struct BatchOptions {
    std::vector<std::string> inputs;  // the inputs after -i (and --input=), in command-line order
    std::int32_t jobs = 0;            // files converted at once (-j N, --jobs=N)
    std::uint8_t jobsGiven = 0;       // jobs was given; otherwise the number of cores
    std::string memoryText;           // --memory=SIZE as given (bytes, or with K/M/G)
    std::uint8_t dryRun = 0;          // --dry-run: print every input and its output, write nothing
    std::uint8_t skipExisting = 0;    // --skip-existing: keep outputs that exist, count them skipped
};

extern BatchOptions Batch;

// Back to no batch options (a fresh run).
void ResetBatchOptions();

// ---- Results -------------------------------------------------------------------------------

enum class FileOutcome : std::uint8_t { Converted, Failed, Skipped };

// What became of one input (or of a path the walk passed over).
struct FileResult {
    std::string file;        // the input as found
    FileOutcome outcome = FileOutcome::Failed;
    std::string reason;      // why it failed or was skipped; empty when converted
};

struct BatchTotals {
    std::int32_t queued = 0;     // files in the input map when the run started
    std::int32_t converted = 0;
    std::int32_t failed = 0;
    std::int32_t skipped = 0;    // passed over by the walk or kept by --skip-existing
    bool interrupted = false;    // the run was stopped (Ctrl+C or a stop request)
};

// Counts the results into totals (queued is left as it is).
void CountResults(const std::vector<FileResult>& results, BatchTotals& totals);

// ---- The walk ------------------------------------------------------------------------------

// Called for every PCX file the walk adds to the input map.
using FileFound = std::function<void(const std::string& path)>;

// Walks one input as the user named it and adds every PCX file it finds to the input map
// (engine/input_files.h), which keeps what it held: a PCX file; a folder (every *.pcx below it,
// any letter case, sub-folders included, each with its sub-folder below the named folder; a
// link to a folder is followed once, never into a loop); a list file (.txt or .lst: one path a
// line, blank and "#" lines skipped, relative paths taken from the list file's folder); "-" for
// such a list read from standard input. Paths passed over (not PCX, empty, unreadable, named
// twice, a folder that cannot be read) are added to skipped with their reason. Stops early
// when *cancel becomes true. False when the input itself does not exist or cannot be read.
bool WalkInput(const std::string& input, std::vector<FileResult>& skipped, const FileFound& found = {},
               const std::atomic<bool>* cancel = nullptr);

// ---- The plan ------------------------------------------------------------------------------

// One input of the plan: its conversion record (counter and random number given in input order,
// output path worked out) and what its steps will need.
struct PlannedFile {
    FileWork work;
    std::uint64_t workingBytes = 0;   // the most memory its steps hold at once, from the header
    bool nameAfterDecoding = false;   // the mask names the picture's size or automatic depth
    bool skip = false;                // not converted and not failed: its output exists, or named twice
    std::string refusal;              // non-empty: the file is skipped (skip) or fails at once, for this reason
};

struct BatchPlan {
    std::vector<PlannedFile> files;   // in input order (byte order of the paths)
    bool oneAtATime = false;          // the watermark text holds a counter or random token
    std::string error;                // non-empty: the run is refused with this reason
};

// The memory budget in bytes: --memory when given, else a quarter of physical memory. False
// for a text that is not a size.
bool ReadMemorySize(const std::string& text, std::uint64_t& bytes);
std::uint64_t DefaultMemoryBudget();

// Works out every output of the input map by the settings, the job and the options, before
// anything is written: counters and random numbers from the job's in input order, the output
// folder (the job's, or beside the input when the job has none), clashes between two inputs
// (the error names both), outputs that would be inputs, --skip-existing, and pictures whose
// steps would make an output a JPEG cannot hold or need more than the budget (refused from
// their headers, before decoding).
BatchPlan PlanBatch(std::uint64_t memoryBudget);

// The sizes a picture's steps will make, worked out from its header and the settings.
struct StepSizes {
    std::uint32_t finalWidth = 0, finalHeight = 0;  // the picture as written
    std::uint64_t workingBytes = 0;                 // the most memory held at once
};
// False when the file's header cannot be read as PCX (the conversion will fail on its own).
bool WorkOutStepSizes(const std::string& path, const FileWork& file, StepSizes& sizes);

// ---- The run -------------------------------------------------------------------------------

struct RunRequest {
    int jobs = 1;                           // workers (1 when the plan says one at a time)
    std::uint64_t memoryBudget = 0;         // bytes admitted at once; 0: no limit
    bool debugLines = false;                // "Processing:", "Saving As:", "OK" per file
    void (*fileDone)(const FileResult&, const PlannedFile&) = nullptr;  // on a worker, under a lock
};

// Converts the plan's files on request.jobs workers, each file with its own FileWork, admitting
// a picture only while the working bytes in flight stay within the budget. Keeps the progress
// block (engine/worker.h) up to date, honours the run flag and the pause and hold checkpoints;
// a file never stops the others. One result per planned file, in plan order (files the run
// did not reach after a stop are absent).
std::vector<FileResult> RunBatch(const BatchPlan& plan, const RunRequest& request, BatchTotals& totals);

// What the last run of the conversion worker (engine/worker.h) came to: the plan's refusal, one
// result per file and the totals. Written by the worker before it ends; read once it has ended.
struct LastRunRecord {
    std::string error;
    std::vector<FileResult> results;
    BatchTotals totals;
};
extern LastRunRecord LastRun;

// After a run: the job's counter goes past the highest number a converted file used, and a new
// random number is drawn when anything was converted (as one conversion after another does).
void MoveNamingValuesOn(const BatchPlan& plan, const std::vector<FileResult>& results);

// Test hook: the largest number of working bytes admitted at once in the last run.
std::uint64_t PeakAdmittedBytes();

// ---- The console ---------------------------------------------------------------------------

// The exit codes of a console run.
enum ExitCode : int { ExitAllConverted = 0, ExitRefused = 1, ExitSomeFailed = 2, ExitNoneConverted = 3, ExitInterrupted = 130 };
// The exit code a run's totals call for.
int ExitCodeFor(const BatchTotals& totals);
// The lines after a run on standard error: one per failed or skipped file with its reason, then
// "Failed: F, skipped: S"; nothing when nothing failed or was skipped.
void PrintSummary(const std::vector<FileResult>& results);
