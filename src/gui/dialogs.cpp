// The real dialogs behind the hooks, and the message boxes of window mode.
#include "gui/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QUrl>

#include "gui/main_window.h"
#include "gui/ui_text.h"
#include "settings/texts.h"

namespace {

// Runs a modal QMessageBox on the stack and blocks until it is answered; WarningQuestion differs
// from Question only in its icon.
bool RealMessage(MessageKind kind, const QString& title, const QString& text) {
    QMessageBox box(DialogParent());
    box.setWindowTitle(title);
    box.setText(text);
    box.setAccessibleName(title);
    box.setAccessibleDescription(text);
    switch (kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
    case MessageKind::WarningQuestion: box.setIcon(QMessageBox::Warning); break;
    }
    const bool question = kind == MessageKind::Question || kind == MessageKind::WarningQuestion;
    if (question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default button, so Return answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    // Every kind that is not a question returns true whatever closes it; a question returns true
    // only for Yes.
    return !question || answer == QMessageBox::Yes;
}

QString RealOpenFile(const QString& title, const QString& filter, const QString& proposed) {
    const QString toolkitFilter = ToolkitFilter(filter);
    // The first entry of the converted filter is passed as the selected filter, so the dialog
    // starts on it; an empty filter gives an empty selection.
    QString first = toolkitFilter.section(";;", 0, 0);
    return QFileDialog::getOpenFileName(DialogParent(), title, proposed, toolkitFilter, &first);
}

QStringList RealOpenFiles(const QString& title, const QString& filter, const QString& proposed) {
    const QString toolkitFilter = ToolkitFilter(filter);
    QString first = toolkitFilter.section(";;", 0, 0);
    return QFileDialog::getOpenFileNames(DialogParent(), title, proposed, toolkitFilter, &first);
}

QString RealChooseFolder(const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(DialogParent(), title, start);
}

std::optional<QColor> RealChooseColor(const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, DialogParent());
    // The colour dialog returns an invalid colour when cancelled, which becomes no value here.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

std::optional<QFont> RealChooseFont(const QFont& initial) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, DialogParent());
    if (!ok) return std::nullopt;
    return chosen;
}

void RealOpen(const QString& target) {
    QUrl url(target);
    // A plain name or path is a file to open; web addresses and mail links keep their scheme.
    if (url.scheme().isEmpty() || url.scheme().size() == 1) url = QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

DialogHooks RealHooks() {
    return DialogHooks{RealMessage, RealOpenFile, RealOpenFiles, RealChooseFolder, RealChooseColor, RealChooseFont, RealOpen};
}

// Filled with the real dialogs at start; Dialogs hands out this object itself, so any entry a test
// assigns takes effect for every Show, Ask and open function below.
DialogHooks Hooks = RealHooks();

}  // namespace

DialogHooks& Dialogs() { return Hooks; }
void RestoreDialogHooks() { Hooks = RealHooks(); }

// The active modal window comes first, so a message raised from a child window sits above it; then
// the active window, then the main window, and null when there is none.
QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return MainWindow.window ? reinterpret_cast<QWidget*>(MainWindow.window) : nullptr;
}

// Every message helper goes through the hook table, so a replaced message hook receives the kind,
// the interface-text title and the text.
void ShowWarning(const QString& text) { Hooks.message(MessageKind::Warning, UiText("Msg", "Warning"), text); }
void ShowError(const QString& text) { Hooks.message(MessageKind::Error, UiText("Msg", "Error"), text); }
void ShowInfo(const QString& title, const QString& text) { Hooks.message(MessageKind::Information, title, text); }
bool AskQuestion(const QString& title, const QString& text) {
    return Hooks.message(MessageKind::Question, title, text);
}
bool AskWarningQuestion(const QString& title, const QString& text) {
    return Hooks.message(MessageKind::WarningQuestion, title, text);
}
void OpenWithShell(const QString& target) { Hooks.open(target); }

QString ToolkitFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    // Labels and patterns are read in pairs; a trailing label without patterns is dropped.
    // Example: "Images|*.png;*.jpg|All Files (*.*)|*.*" gives "Images (*.png *.jpg);;All Files
    // (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        if (patterns == "*.*") patterns = "*";  // every file, also those without a dot
        QString label = parts[i];
        // "All Files (*.*)" already shows its patterns.
        if (!label.endsWith(')')) label += " (" + patterns + ")";
        else label = label.left(label.lastIndexOf('(')).trimmed() + " (" + patterns + ")";
        entries << label;
    }
    return entries.join(";;");
}
