// The entry: the thumbnail command, start-up tables, the single-instance guard, the command line, then window mode.
#include "base/gui_module.h"
#include "base/identity.h"
#include "base/platform.h"
#include "app/startup.h"
#include "app/thumbnail_command.h"
#include "cli/command_line.h"
#include "engine/job.h"
#include "settings/configuration.h"

int main(int argc, char** argv) {
    RunThumbnailCommandWhenAsked(argc, argv);  // a file manager's thumbnail: nothing else starts
    ProgramParameters.assign(argv + 1, argv + argc);
    CreateStartupTables();
    if (!AcquireInstanceGuard(MakeTitle())) OrderlyEnd();

    RunCommandLine();

    // Window mode.
    ConfigurationPath = FindDataFolder("Quillon", ProductShortName) + "config.ini";
    if (const LumadexModule* module = LoadGuiModule()) module->runWindowMode();
    else ReportMissingWindowModule();
    OrderlyEnd();
}
