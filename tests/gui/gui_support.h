// Window tests: a fresh main window per test, and a dialog seam that answers from a script and
// records what was shown or opened.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <string>

#include "gui/dialogs.h"

// What the dialogs showed, and the answers they give next.
struct DialogRecord {
    struct Message {
        MessageKind kind;
        QString title;
        QString text;
    };
    std::vector<Message> messages;
    QStringList opened;        // targets of the "open" action
    QStringList fileTitles;    // titles of file dialogs shown
    QStringList fileFilters;   // their filters
    QStringList folderTitles;  // titles of folder dialogs shown
    std::deque<bool> answers;          // for questions; No when the queue is empty
    std::deque<QString> files;         // for file dialogs (several paths a line each); cancelled when empty
    std::deque<QString> folders;       // for folder dialogs; cancelled when empty
    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<QFont>> fonts;
};

// Routes every dialog to the record; RestoreDialogHooks undoes it.
DialogRecord& RecordDialogs();

// Settings at their window defaults, texts loaded, format tables filled, the run state reset.
void ResetWindowModeState();

// A test with a main window built as window mode builds it (hidden platform), dialogs recorded,
// and configuration written into a temporary folder.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the window from the current settings (call after changing them in a test).
    void OpenWindow();
    void CloseWindow();
    std::string folder_;  // a temporary folder for the test, ends in "/"
    DialogRecord* dialogs_ = nullptr;
};

// Processes pending events (queued layout passes, timers due now).
void ProcessEvents();
// Writes a small valid PCX file and returns its path.
std::string WriteSmallPcx(const std::string& path);
