// Support for the window tests.
#include "gui_support.h"

#include <QApplication>
#include <QMainWindow>

#include <filesystem>
#include <fstream>

#include "engine/format_tables.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "gui/field_controls.h"
#include "gui/input_queue.h"
#include "gui/main_window.h"
#include "gui/queue_list_window.h"
#include "gui/result_window.h"
#include "settings/configuration.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {
// The single record that every hook writes to. The hooks are capture-free lambdas that reach it
// directly, and RecordDialogs resets it in place, so a dialogs_ pointer taken earlier still points
// at the live record.
DialogRecord Record;

// Takes the next scripted answer, or the fallback once the script runs out; that fallback is how
// an unscripted dialog reads as cancelled or No.
template <typename T>
T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}
}  // namespace

DialogRecord& RecordDialogs() {
    Record = DialogRecord{};
    DialogHooks& hooks = Dialogs();
    hooks.message = [](MessageKind kind, const QString& title, const QString& text) {
        Record.messages.push_back({kind, title, text});
        // Only question kinds consume an answer; every other message returns true without touching
        // the queue.
        const bool question = kind == MessageKind::Question || kind == MessageKind::WarningQuestion;
        return question ? Next(Record.answers, false) : true;
    };
    hooks.openFile = [](const QString& title, const QString& filter, const QString&) {
        Record.fileTitles << title;
        Record.fileFilters << filter;
        return Next(Record.files, QString());
    };
    hooks.openFiles = [](const QString& title, const QString& filter, const QString&) {
        Record.fileTitles << title;
        Record.fileFilters << filter;
        const QString chosen = Next(Record.files, QString());
        // One queued string may hold several paths split at newlines; an empty or missing string
        // gives no files.
        return chosen.isEmpty() ? QStringList() : chosen.split('\n');
    };
    hooks.chooseFolder = [](const QString& title, const QString&) {
        Record.folderTitles << title;
        return Next(Record.folders, QString());
    };
    // An empty optional stands for a cancelled picker.
    hooks.chooseColor = [](const QColor&) { return Next(Record.colors, std::optional<QColor>()); };
    hooks.chooseFont = [](const QFont&) { return Next(Record.fonts, std::optional<QFont>()); };
    hooks.open = [](const QString& target) { Record.opened << target; };
    return Record;
}

// Brings the global state used by window mode back to its start. The added-file hook points at
// ShowAddedInputFile, so files added in tests appear in the window.
void ResetWindowModeState() {
    SetDesktopSizeForDefaults(1280, 800);
    ResetSettings(false);
    LoadTexts();
    FillInputExtensionTable();
    FillOutputFormatTable();
    ResetRunState();
    InputFileAddedHook = ShowAddedInputFile;
}

void MainWindowTest::SetUp() {
    // The folder name joins the process id and the test name, so separate runs and tests get
    // separate folders. remove_all clears whatever an earlier run with the same name left behind.
    const auto base = std::filesystem::temp_directory_path() /
                      ("lumadex-gui-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    // Tests rely on this trailing slash when they append file names.
    folder_ = base.string() + "/";
    ConfigurationPath = folder_ + "config.ini";
    ResetWindowModeState();
    dialogs_ = &RecordDialogs();
}

void MainWindowTest::TearDown() {
    CloseWindow();
    // The window is closed while the record still answers; only then do the real dialogs come back
    // and the folder go.
    RestoreDialogHooks();
    std::filesystem::remove_all(folder_);
}

void MainWindowTest::OpenWindow() {
    // Any earlier window is dropped first, so a test may call this again after changing settings.
    CloseWindow();
    CreateMainWindow();
    FinishMainWindow();
    ProcessEvents();
}

void MainWindowTest::CloseWindow() {
    // The windows a run or a test left open over the main window go with it.
    CloseResultWindow();
    CloseQueueListWindow();
    // This wait runs before the window is deleted, so the queue walk has finished first.
    WaitForQueueWalk();
    if (!MainWindow.window) return;
    delete MainWindow.window;
    // Every part pointer is reset, so MainWindow.window reads null and a second call returns
    // early.
    MainWindow = MainWindowParts{};
}

void ProcessEvents() {
    // Several passes are made, because handling one event can post others that only a later pass
    // delivers.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::string WriteSmallPcx(const std::string& path) {
    // 4 x 2 pixels, 24 bits in three planes, run-length coded one byte at a time.
    unsigned char header[128] = {};
    header[0] = 10;  // manufacturer
    header[1] = 5;   // version
    header[2] = 1;   // run-length coding
    header[3] = 8;   // bits per pixel and plane
    header[8] = 3;   // x max
    header[10] = 1;  // y max
    header[65] = 3;  // planes
    header[66] = 4;  // bytes per line
    header[68] = 1;  // colour palette
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    // 2 lines times 3 planes times 4 bytes gives 24 body bytes. Each byte is below 0xC0, so a PCX
    // decoder reads every byte as one literal value rather than as a run count.
    for (int line = 0; line < 2; ++line)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < 4; ++x) out.put(static_cast<char>(plane == 0 ? 0x80 : 0x20 + x * 16));
    return path;
}
