// The few operating-system services the program uses: console, files, folders, instance guard.
#pragma once

#include <cstdint>
#include <string>

// Console. Every line is flushed as it is printed; lines may come from the worker thread.
// Characters that cannot be printed are shown as escapes (ConsoleText).
void PrintLine(const std::string& text);
// Sets the terminal title, only when standard output is a terminal.
void SetConsoleTitle(const std::string& title);
// Waits for one key press on a terminal; returns at once without a terminal or at end of input.
void WaitForKeyPress();

// Size of a file: its size in bytes, -1 when missing, -2 for a folder.
std::int64_t FileSize(const std::string& path);
bool CreateFolder(const std::string& path);
// Makes every missing folder on the way to path's last "/" whose "/" lies at or after `from`
// (parents first; another thread making one meanwhile is fine). Returns the first folder that
// could not be made, with errno telling why, or empty.
std::string CreateMissingFolders(const std::string& path, std::size_t from);

// Folder of the running executable, ending in "/".
std::string ProgramFolder();
// The per-user configuration home ($XDG_CONFIG_HOME, else ~/.config), ending in "/"; empty when unknown.
std::string ApplicationDataFolder();
// The data folder below the configuration home, created as needed: <home>/<company>/<product>/.
std::string FindDataFolder(const std::string& company, const std::string& product);

// The folder of this user's own runtime files (the window's instance lock and hand-over socket),
// ending in "/": $XDG_RUNTIME_DIR when lstat shows a folder of this user with mode 0700, else
// <cache home>/lumadex ($XDG_CACHE_HOME, else ~/.cache), made with mode 0700 and its owner
// checked. Never a name in the shared /tmp. Empty when no such folder can be had.
std::string RuntimeFolder();

// The single-instance guard of window mode, named after the title, in the runtime folder.
enum class GuardState {
    Taken,        // this process holds it
    HeldByOther,  // another copy of this user holds it
    Unavailable,  // no runtime folder, or its lock is not a regular file of this user
};
GuardState AcquireInstanceGuard(const std::string& name);
void ReleaseInstanceGuard();
// Shuts down what the run started and ends the process with the exit code.
[[noreturn]] void OrderlyEnd(int exitCode = 0);

// Last-modification time of a file in seconds (local-time convention of LocalNow), or -1.
std::int64_t FileModificationTime(const std::string& path);
bool SetFileModificationTime(const std::string& path, std::int64_t localSeconds);
