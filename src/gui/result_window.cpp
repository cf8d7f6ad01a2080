// The result window: the counts of the run, a read-only details area with a line for every file
// that failed or was skipped, "Open Output Folder" (the desktop's open action, through the dialogs
// seam) and Close.
#include "gui/result_window.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/child_window.h"
#include "gui/dialogs.h"
#include "gui/ui_text.h"
#include "settings/texts.h"

// window is null while no result window is open. outputFolder holds the folder that Open Output
// Folder opens when clicked.
ResultWindowParts ResultWindow;

namespace {

QPushButton* MakeButton(QDialog* window, const char* key, QRect rect) {
    auto* button = new QPushButton(UiText("Dialog", key), window);
    button->setGeometry(rect);
    button->setAccessibleName(UiText("Dialog", key));
    return button;
}

}  // namespace

// Converted results are skipped. A line break goes only between lines, so there is no trailing
// newline, and the text is empty when everything converted. Example: a.png failed with "bad
// header" gives "a.png: failed: bad header".
std::string ResultDetails(const std::vector<FileResult>& results) {
    std::string text;
    for (const FileResult& result : results) {
        if (result.outcome == FileOutcome::Converted) continue;
        if (!text.empty()) text += '\n';
        text += result.file + ": " + (result.outcome == FileOutcome::Failed ? "failed: " : "skipped: ") + result.reason;
    }
    return text;
}

bool OpenResultWindow(const std::vector<FileResult>& results, int queued, const std::string& outputFolder) {
    // Any earlier result window is closed first, so at most one is open. When nothing failed or
    // was skipped, the function returns false before building anything.
    CloseResultWindow();
    BatchTotals totals;
    CountResults(results, totals);
    if (totals.failed == 0 && totals.skipped == 0) return false;

    ResultWindowParts& r = ResultWindow;
    r.outputFolder = outputFolder;
    QDialog* window = r.window = MakeChildWindow(UiText("Dialog", "Conversion Results"), 560, 300);
    window->setObjectName("ResultWindow");
    // The counts fill "Results count" in the order converted, queued, failed, skipped.
    const QString counts = QString::fromStdString(
        FormatText(GetText("Dialog", "Results count"), std::to_string(totals.converted), std::to_string(queued),
                   std::to_string(totals.failed), std::to_string(totals.skipped)));
    r.summary = new QLabel(counts, window);
    r.summary->setGeometry(10, 10, 540, 20);
    r.summary->setAccessibleName(counts);
    r.detailsLabel = new QLabel(UiText("Dialog", "Results details"), window);
    r.detailsLabel->setGeometry(10, 38, 540, 20);
    r.details = new QPlainTextEdit(window);
    r.details->setGeometry(10, 60, 540, 195);
    r.details->setReadOnly(true);
    // No wrapping keeps each file on one line. The selection flags let the read-only text be
    // selected and copied by mouse or keyboard.
    r.details->setLineWrapMode(QPlainTextEdit::NoWrap);
    r.details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    r.details->setPlainText(QString::fromStdString(ResultDetails(results)));
    r.details->setAccessibleName(UiText("Dialog", "Results details"));
    r.detailsLabel->setBuddy(r.details);
    r.openFolder = MakeButton(window, "Open Output Folder", QRect(10, 265, 160, 25));
    // Open Output Folder is disabled when the run named no output folder.
    r.openFolder->setEnabled(!outputFolder.empty());
    r.close = MakeButton(window, "Close", QRect(450, 265, 100, 25));
    r.close->setDefault(true);
    QObject::connect(r.openFolder, &QPushButton::clicked, window,
                     [] { OpenWithShell(QString::fromStdString(ResultWindow.outputFolder)); });
    QObject::connect(r.close, &QPushButton::clicked, window, &CloseResultWindow);
    QObject::connect(window, &QDialog::finished, window, &CloseResultWindow);
    QWidget::setTabOrder(r.details, r.openFolder);
    QWidget::setTabOrder(r.openFolder, r.close);
    ShowChildWindow(window);
    // Focus starts on Close, the default button.
    r.close->setFocus();
    return true;
}

void CloseResultWindow() {
    QDialog* window = ResultWindow.window;
    if (!window) return;
    // The parts are reset before disposal, as in the queue window, so a second close call finds no
    // window.
    ResultWindow = ResultWindowParts{};
    DisposeChildWindow(window);
}
