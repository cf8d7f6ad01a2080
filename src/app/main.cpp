// The entry: the thumbnail command, start-up tables, the command line, then window mode behind
// its single-instance guard.
#include <cstdio>

#include "base/gui_module.h"
#include "base/identity.h"
#include "base/platform.h"
#include "app/second_start.h"
#include "app/startup.h"
#include "app/thumbnail_command.h"
#include "cli/command_line.h"
#include "engine/job.h"
#include "settings/configuration.h"

int main(int argc, char** argv) {
    RunThumbnailCommandWhenAsked(argc, argv);  // a file manager's thumbnail: nothing else starts
    ProgramParameters.assign(argv + 1, argv + argc);
    CreateStartupTables();
    RunCommandLine();

    // Window mode: one window a user. Console runs never wait for or end because of another copy.
    switch (AcquireInstanceGuard(MakeTitle())) {
    case GuardState::Taken: break;
    case GuardState::HeldByOther:
        // The open window takes this start's files and comes to the front.
        if (HandOverToOpenWindow()) OrderlyEnd();
        std::fprintf(stderr, "lumadex: %s is already open in a window of this user\n", MakeTitle().c_str());
        OrderlyEnd();
    case GuardState::Unavailable:
        std::fprintf(stderr, "lumadex: no private runtime folder for the single-instance lock; the window opens without it\n");
        break;
    }
    ConfigurationPath = FindDataFolder("Quillon", ProductShortName) + "config.ini";
    if (const LumadexModule* module = LoadGuiModule()) module->runWindowMode();
    else ReportMissingWindowModule();
    OrderlyEnd();
}
