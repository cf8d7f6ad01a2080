// The command table and the dispatch of window 0's commands. Menu items, tool-bar buttons and
// shortcuts that do the same thing share one command number.
#include "gui/commands.h"

#include <QApplication>

#include "base/identity.h"
#include "engine/run_state.h"
#include "gui/about_window.h"
#include "gui/conversion_start.h"
#include "gui/custom_converter_window.h"
#include "gui/dialogs.h"
#include "gui/field_controls.h"
#include "gui/main_window.h"
#include "gui/preferences_window.h"
#include "gui/preview_window.h"
#include "gui/queue_list_window.h"
#include "gui/update_check.h"
#include "gui/user_manual.h"

namespace {

// One row per command number, found by number rather than by position; a null shortcut means the
// command has none, and the icon names its picture in the menu and tool-bar icon sets.
constexpr CommandInfo kCommands[] = {
    {kCommandNew, "New", "Ctrl+N", "New"},
    {kCommandExit, "Exit", "Alt+X", "Exit"},
    {kCommandSelectInputFile, "Select Input File", nullptr, "Add"},
    {kCommandQueuedFiles, "Queued Files", "Ctrl+L", "InFiles"},
    {kCommandSelectOutputFolder, "Select Output Folder", nullptr, "OutFolder"},
    {kCommandOutputFormatOptions, "Output Format Options", nullptr, "OutFormat"},
    {kCommandConvert, "Convert", "F5", "Convert"},
    {kCommandPreview, "Preview", "F6", "Preview"},
    {kCommandCustomConverter, "Custom Converter", nullptr, "CustomConverter"},
    {kCommandPreferences, "Preferences", nullptr, "Preferences"},
    {kCommandManual, "Manual", "F1", "Help"},
    {kCommandSendFeedback, "Send Feedback", nullptr, "Email"},
    {kCommandVisitHomepage, "Visit Homepage", nullptr, "Web"},
    {kCommandCheckForUpdates, "Check For New Version", nullptr, "Updates"},
    {kCommandAbout, "About", nullptr, "About"},
};

// Set only by QuitMainLoop and cleared at the start of RunMainLoop; code that waits inside the
// loop, such as StartConversion after the progress window, reads it through QuitRequested to skip
// what would follow once the user has asked to quit.
bool Quit = false;

}  // namespace

// Linear walk of the table; the numbers are unique, so the first match is the only one.
const CommandInfo* FindCommand(int number) {
    for (const CommandInfo& command : kCommands)
        if (command.number == number) return &command;
    return nullptr;
}

// A mailto link with the program's title in the subject; RealOpen keeps its scheme rather than
// treating it as a file path.
QString FeedbackLink() {
    return QString("mailto:") + MakerMail + "?subject=" + QString::fromStdString(MakeTitle()) + " Feedback";
}

QString HomepageAddress() { return QString(MakerWebsite) + "/lumadex/"; }

void DispatchCommand(int number) {
    switch (number) {
    case kCommandNew: NewCommand(); break;
    case kCommandExit: QuitMainLoop(); break;
    case kCommandSelectInputFile: SelectInputFile(); break;
    case kCommandQueuedFiles: OpenQueueListWindow(); break;
    case kCommandSelectOutputFolder: SelectOutputFolder(); break;
    case kCommandOutputFormatOptions:
        // The start page is stored just before the window opens; the Preferences command leaves
        // whatever page is stored.
        PreferencesStartPage = 3;
        OpenPreferencesWindow();
        break;
    case kCommandConvert: StartConversion(); break;
    case kCommandPreview: OpenPreviewWindow(); break;
    case kCommandCustomConverter: OpenCustomConverterWindow(); break;
    case kCommandPreferences: OpenPreferencesWindow(); break;
    case kCommandManual: OpenWithShell(UserManualPath()); break;
    case kCommandSendFeedback: OpenWithShell(FeedbackLink()); break;
    case kCommandVisitHomepage: OpenWithShell(HomepageAddress()); break;
    case kCommandCheckForUpdates: CheckForUpdates(); break;
    case kCommandAbout: OpenAboutWindow(); break;
    default: break;
    }
}

// The flag is cleared even when there is no main window, in which case this returns without
// entering the toolkit's event loop.
void RunMainLoop() {
    Quit = false;
    if (!MainWindow.window) return;
    QApplication::exec();
}

// The flag is set before the loop is told to end, so anything still running when exec returns
// already sees it.
void QuitMainLoop() {
    Quit = true;
    QApplication::exit(0);
}

bool QuitRequested() { return Quit; }
