// Window and command numbers of window mode, and the dispatch of commands.
#pragma once

#include <QString>

enum WindowNumber : int {
    kMainWindow = 0,
    kPreferencesWindow = 1,
    kProgressWindow = 3,
    kCustomConverterWindow = 6,
    kAboutWindow = 8,
};

enum CommandNumber : int {
    kCommandNew = 0,
    kCommandExit = 3,
    kCommandSelectInputFile = 5,
    kCommandQueuedFiles = 6,
    kCommandSelectOutputFolder = 7,
    kCommandOutputFormatOptions = 8,
    kCommandConvert = 14,
    kCommandPreview = 15,
    kCommandCustomConverter = 16,
    kCommandPreferences = 17,
    kCommandManual = 18,
    kCommandSendFeedback = 21,
    kCommandVisitHomepage = 22,
    kCommandCheckForUpdates = 23,
    kCommandAbout = 24,
};

// A row of the command table: its menu text (group "Menu"), its shortcut label and its icon.
struct CommandInfo {
    int number;
    const char* textKey;   // key in the "Menu" group of the interface texts
    const char* shortcut;  // "Ctrl+N", or nullptr
    const char* icon;      // name in MenuIcons / ToolbarIcons
};
// The command table; nullptr for an unknown number.
const CommandInfo* FindCommand(int number);

// Runs the action of a command number; other numbers do nothing.
void DispatchCommand(int number);
// Waits for events until the quit flag is set (the close box or Exit).
void RunMainLoop();
// Sets the quit flag and ends the loop.
void QuitMainLoop();
bool QuitRequested();

// The addresses the Help commands open.
QString FeedbackLink();
QString HomepageAddress();
