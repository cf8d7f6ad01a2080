// The run of a plan: workers take the planned files in input order, each converting one file at
// a time with a record of its own; a picture is admitted only while the working memory of the
// pictures in flight stays within the budget. A file that fails is one result and never stops
// the others; a stop request lets the files in flight finish and starts no more.
#include "engine/batch.h"

#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "base/platform.h"
#include "base/text.h"
#include "engine/job.h"
#include "engine/mask_check.h"
#include "engine/naming.h"
#include "engine/output_depth.h"
#include "engine/pipeline.h"
#include "engine/save_replacing.h"
#include "engine/worker.h"
#include "settings/settings.h"

namespace {

std::atomic<std::uint64_t> LastPeak{0};

struct RunShared {
    const BatchPlan& plan;
    const RunRequest& request;
    std::mutex mutex;
    std::condition_variable released;       // working memory was given back
    std::size_t next = 0;                   // the next planned file to start
    std::uint64_t inFlight = 0;             // working bytes of the pictures being converted
    std::uint64_t peak = 0;
    std::int32_t started = 0;
    std::set<std::string> claimed;          // outputs, letter case folded
    std::vector<std::optional<FileResult>> results;
};

std::mutex PrintMutex;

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

// Makes the folders between the output folder and the output file; the reason when one cannot
// be made.
std::string MakeOutputFolders(const std::string& folder, const std::string& path) {
    const std::string base = folder.ends_with('/') ? folder : folder + "/";
    const std::string step = CreateMissingFolders(path, base.size());
    if (step.empty()) return "";
    return "the folder " + step + " cannot be created: " + std::strerror(errno);
}

// Converts one planned file; the reason it failed, or empty.
std::string ConvertPlanned(RunShared& shared, FileWork& file, bool nameAfterDecoding) {
    if (!WorkerCheckpoint(WorkerStep::BeforeInput)) return "abandoned";
    const std::string planned = file.outputPath;
    const Bitmap output = RenderPicture(file);
    file.outputPath.clear();  // no output is named for a picture that cannot be read
    if (file.namingWidth == 0) return "not a PCX picture that can be read";
    if (!output) return "a conversion step failed";
    if (nameAfterDecoding) {
        file.outputPath = BuildOutputPath(file);
        std::lock_guard lock(shared.mutex);
        if (!shared.claimed.insert(AsciiLower(file.outputPath)).second)
            return "its output " + file.outputPath + " is the output of another input";
    } else {
        file.outputPath = planned;
    }
    const std::string folder = OutputFolderOf(file);
    if (!OutputPathInsideFolder(file.outputPath, folder)) return "its output name leaves the output folder";
    if (std::string why = MakeOutputFolders(folder, file.outputPath); !why.empty()) return why;
    if (!WorkerCheckpoint(WorkerStep::BeforeSave)) return "abandoned";
    errno = 0;
    if (!SaveBitmapReplacing(output.get(), file.job->outputFormatId, file.outputPath, SaveFlags(*file.settings))) {
        const int error = errno;
        return "cannot be written" + std::string(error ? std::string(": ") + std::strerror(error) : "");
    }
    ApplyTimestamp(file);
    return "";
}

void Work(RunShared& shared) {
    const std::vector<PlannedFile>& files = shared.plan.files;
    const std::uint64_t budget = shared.request.memoryBudget;
    while (true) {
        std::size_t index = 0;
        std::uint64_t bytes = 0;
        {
            std::unique_lock lock(shared.mutex);
            // The next file waits until its picture fits beside the ones in flight; one alone
            // always fits (a larger one was refused by the plan).
            shared.released.wait(lock, [&] {
                if (Progress.runFlag == 0 || shared.next == files.size()) return true;
                const PlannedFile& next = files[shared.next];
                if (next.skip || !next.refusal.empty() || budget == 0) return true;
                return shared.inFlight == 0 || shared.inFlight + next.workingBytes <= budget;
            });
            if (Progress.runFlag == 0 || shared.next == files.size()) return;
            index = shared.next++;
            const PlannedFile& planned = files[index];
            if (planned.skip) {
                FileResult result{planned.work.inputPath, FileOutcome::Skipped, planned.refusal};
                if (shared.request.fileDone) shared.request.fileDone(result, planned);
                shared.results[index] = std::move(result);
                continue;
            }
            // A refused picture is never decoded, so it takes no memory.
            if (planned.refusal.empty()) {
                bytes = planned.workingBytes;
                shared.inFlight += bytes;
                if (shared.inFlight > shared.peak) shared.peak = shared.inFlight;
            }
            ++shared.started;
            std::lock_guard progress(Progress.mutex);
            Progress.currentIndex = shared.started;
            Progress.currentFile = planned.work.inputPath;
        }
        const PlannedFile& planned = files[index];
        FileWork file = planned.work;
        std::string reason = planned.refusal;
        if (reason.empty()) reason = ConvertPlanned(shared, file, planned.nameAfterDecoding);
        else file.outputPath.clear();
        if (shared.request.debugLines) {
            std::lock_guard print(PrintMutex);
            PrintLine("Processing: " + file.inputPath);
            PrintLine("Saving As: " + file.outputPath);
            PrintLine(reason.empty() ? "OK" : "Not OK");
        }
        std::lock_guard lock(shared.mutex);
        shared.inFlight -= bytes;
        FileResult result{file.inputPath, reason.empty() ? FileOutcome::Converted : FileOutcome::Failed, reason};
        if (shared.request.fileDone) shared.request.fileDone(result, planned);
        shared.results[index] = std::move(result);
        shared.released.notify_all();
    }
}

}  // namespace

std::vector<FileResult> RunBatch(const BatchPlan& plan, const RunRequest& request, BatchTotals& totals) {
    RunShared shared{plan, request, {}, {}, 0, 0, 0, 0, {}, {}};
    shared.results.resize(plan.files.size());
    for (const PlannedFile& planned : plan.files)
        if (!planned.nameAfterDecoding && !planned.skip) shared.claimed.insert(AsciiLower(planned.work.outputPath));

    const int jobs = plan.oneAtATime ? 1 : std::max(1, request.jobs);
    std::vector<std::thread> helpers;
    for (int i = 1; i < jobs && static_cast<std::size_t>(i) < plan.files.size(); ++i)
        helpers.emplace_back([&shared] { Work(shared); });
    Work(shared);
    for (std::thread& helper : helpers) helper.join();
    LastPeak = shared.peak;

    std::vector<FileResult> results;
    for (auto& result : shared.results)
        if (result) results.push_back(std::move(*result));
    totals.queued = static_cast<std::int32_t>(plan.files.size());
    CountResults(results, totals);
    totals.interrupted = Progress.runFlag == 0 && results.size() < plan.files.size();

    WorkerCheckpoint(WorkerStep::BeforeEnd);
    std::lock_guard lock(Progress.mutex);
    Progress.convertedCount = totals.converted;
    return results;
}

std::uint64_t PeakAdmittedBytes() { return LastPeak; }
