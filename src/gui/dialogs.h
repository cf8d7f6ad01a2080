// Every message box, question, file, folder, colour and font dialog and the desktop's "open"
// action go through here. The table of hooks starts with the real dialogs; tests replace entries
// to answer dialogs and to record what was shown or opened.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// WarningQuestion: Yes and No under the warning icon, for a question about a running task.
enum class MessageKind { Information, Warning, Error, Question, WarningQuestion };

struct DialogHooks {
    // Shows a message box; for Question returns true on Yes. Other kinds return true.
    std::function<bool(MessageKind kind, const QString& title, const QString& text)> message;
    // Single-selection open-file dialog. The filter is in "label|patterns|label|patterns" form.
    // Returns the chosen path, or an empty text when cancelled.
    std::function<QString(const QString& title, const QString& filter, const QString& proposed)> openFile;
    // The same dialog allowing several files; returns the chosen paths, none when cancelled.
    std::function<QStringList(const QString& title, const QString& filter, const QString& proposed)> openFiles;
    // Folder dialog; returns the chosen folder without a trailing "/", or an empty text.
    std::function<QString(const QString& title, const QString& start)> chooseFolder;
    std::function<std::optional<QColor>(const QColor& initial)> chooseColor;
    std::function<std::optional<QFont>(const QFont& initial)> chooseFont;
    // The desktop's "open" action for a file name, web address or mail link; the result is ignored.
    std::function<void(const QString& target)> open;
};

// The hooks in use; tests assign entries and RestoreDialogHooks puts the real ones back.
DialogHooks& Dialogs();
void RestoreDialogHooks();

// The parent of dialogs: the active modal window, else the main window (may be none).
QWidget* DialogParent();

// "Warning" with a warning icon and OK.
void ShowWarning(const QString& text);
// "Error" with an error icon and OK.
void ShowError(const QString& text);
void ShowInfo(const QString& title, const QString& text);
// Yes and No; true for Yes.
bool AskQuestion(const QString& title, const QString& text);
// Yes and No with the warning icon; true for Yes.
bool AskWarningQuestion(const QString& title, const QString& text);
void OpenWithShell(const QString& target);

// Converts a "label|patterns|..." filter into the toolkit's "label (patterns);;..." form.
QString ToolkitFilter(const QString& filter);
