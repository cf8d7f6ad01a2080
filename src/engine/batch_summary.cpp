// The end of a console run: the totals counted from the results, the lines on standard error
// for what failed or was skipped, and the exit code.
#include "engine/batch.h"

#include <cstdio>

#include "base/text.h"

// Only the three outcome counts are reset, so queued and interrupted keep what the caller set.
void CountResults(const std::vector<FileResult>& results, BatchTotals& totals) {
    totals.converted = totals.failed = totals.skipped = 0;
    for (const FileResult& result : results) {
        switch (result.outcome) {
            case FileOutcome::Converted: ++totals.converted; break;
            case FileOutcome::Failed: ++totals.failed; break;
            case FileOutcome::Skipped: ++totals.skipped; break;
        }
    }
}

int ExitCodeFor(const BatchTotals& totals) {
    // An interruption decides the code before any count is looked at.
    if (totals.interrupted) return ExitInterrupted;
    // With no failures, a run succeeds when anything converted or when queued files were skipped:
    // 3 queued, 0 converted, 3 skipped gives 0. With nothing queued it falls through to 3.
    if (totals.failed == 0 && (totals.converted > 0 || (totals.queued > 0 && totals.skipped > 0)))
        return ExitAllConverted;
    // Failures beside at least one conversion give 2; failures with nothing converted give 3.
    return totals.converted > 0 ? ExitSomeFailed : ExitNoneConverted;
}

void PrintSummary(const std::vector<FileResult>& results) {
    BatchTotals totals;
    CountResults(results, totals);
    if (totals.failed == 0 && totals.skipped == 0) return;
    std::string text;
    for (const FileResult& result : results) {
        if (result.outcome == FileOutcome::Converted) continue;
        text += ConsoleText(result.file) + ": " + (result.outcome == FileOutcome::Failed ? "failed: " : "skipped: ") +
                ConsoleText(result.reason) + "\n";
    }
    text += "Failed: " + std::to_string(totals.failed) + ", skipped: " + std::to_string(totals.skipped) + "\n";
    // Flushing standard output first keeps lines already written there ahead of the summary when
    // both streams reach one terminal.
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}
