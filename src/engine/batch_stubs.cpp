// First cut of the batch walk, plan and run: one file at a time, names as the worker made them.
#include "engine/batch.h"

#include "engine/input_files.h"
#include "engine/job.h"
#include "engine/pipeline.h"

// Always false, so no plan made here carries working bytes, final sizes or refusals.
bool WorkOutStepSizes(const std::string&, const FileWork&, StepSizes&) { return false; }

// Gives each input its counter in input-map order from the job's counter, but no output path,
// clash check or skip, and ignores the budget.
BatchPlan PlanBatch(std::uint64_t) {
    BatchPlan plan;
    std::int32_t index = 0;
    for (const auto& [path, entry] : InputFiles) {
        PlannedFile planned;
        planned.work = FileWorkFromJob(path);
        planned.work.counter = Job.counter + index++;
        planned.work.relativeSubfolder = entry.relativeSubfolder;
        plan.files.push_back(std::move(planned));
    }
    return plan;
}

// Converts the files in order on the calling thread and ignores the request; totals.queued and
// interrupted keep the caller's values.
std::vector<FileResult> RunBatch(const BatchPlan& plan, const RunRequest&, BatchTotals& totals) {
    std::vector<FileResult> results;
    for (const PlannedFile& planned : plan.files) {
        FileWork work = planned.work;
        const bool ok = ConvertOneImage(work);
        results.push_back({work.inputPath, ok ? FileOutcome::Converted : FileOutcome::Failed, ok ? "" : "not converted"});
    }
    CountResults(results, totals);
    return results;
}

std::uint64_t PeakAdmittedBytes() { return 0; }
