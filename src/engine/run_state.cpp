// ResetRunState: the conversion job, the naming values and the input file map back to a fresh run.
#include "engine/run_state.h"

#include "base/platform.h"
#include "engine/batch.h"
#include "engine/format_tables.h"
#include "engine/input_files.h"
#include "engine/job.h"

int PreferencesStartPage = 0;

void ResetRunState() {
    const std::string debugWord = Job.debugWord;
    Job = ConversionJob{};
    Job.programFolder = ProgramFolder();
    Job.debugWord = debugWord;
    Job.randomNumber = NewRandomNumber();
    Job.counter = 1;
    PreferencesStartPage = 0;
    InputFiles.clear();
    ResetBatchOptions();
    BuildAllowedInputExtensions();
}
