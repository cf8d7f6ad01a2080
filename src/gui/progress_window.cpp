// Window 3: runs the conversion worker on its own thread and polls its progress block every
// 15 ms from the window's own event loop, so the window keeps painting during a long picture.
// The close box asks whether to stop while the worker waits at its next checkpoint.
#include "gui/progress_window.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "engine/input_files.h"
#include "engine/worker.h"
#include "gui/child_window.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "gui/ui_text.h"
#include "settings/texts.h"

ProgressWindowParts ProgressWindow;

namespace {

constexpr int kLineWidth = 280;  // width of label 338 in pixels
constexpr int kPollMilliseconds = 15;

std::thread Worker;
std::atomic<bool> WorkerEnded{true};
QEventLoop* Loop = nullptr;

// "Converting (1/1)", "Conversion complete (0/1)".
QString TitleWithProgress(const QString& head, int index, int total) {
    return head + " " +
           QString::fromStdString(FormatText(GetText("Msg", "Progress"), std::to_string(index), std::to_string(total)));
}

int CharacterCount(const QString& text) { return static_cast<int>(text.toStdU32String().size()); }

void SetLabel(const QString& text) {
    ProgressWindow.label->setText(text);
    ProgressWindow.label->setAccessibleName(text);
}

// The title, which screen readers read as the window's name too.
void SetTitle(const QString& title) {
    ProgressWindow.window->setWindowTitle(title);
    ProgressWindow.window->setAccessibleName(title);
}

void SetRateLine(const QString& text) {
    ProgressWindow.rate->setText(text);
    ProgressWindow.rate->setAccessibleName(text);
}

double SecondsIntoRun() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - ProgressWindow.startedAt).count();
}

// Rewritten when a file has finished, and once a second for the time left.
void ShowRate() {
    ProgressWindowParts& p = ProgressWindow;
    const int done = Progress.doneCount.load();
    const double seconds = SecondsIntoRun();
    if (done == p.lastDone && seconds - p.lastRateAt < 1) return;
    p.lastDone = done;
    p.lastRateAt = seconds;
    SetRateLine(RateText(done, p.total, seconds));
}

void EndLoop() {
    ProgressWindow.quit = true;
    if (Loop) Loop->quit();
}

// The close box and Escape are close requests; the window never closes by itself.
class ProgressWindowEvents : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != ProgressWindow.window) return false;
        if (event->type() == QEvent::Close) {
            event->ignore();
            RequestProgressClose();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            RequestProgressClose();
            return true;
        }
        return false;
    }
};

// Runs on the worker's thread as it ends: the window shows the result without waiting for its
// next poll. The window exists until the worker has been joined.
void WakeWindow() {
    if (QDialog* window = ProgressWindow.window)
        QMetaObject::invokeMethod(window, &PollProgress, Qt::QueuedConnection);
}

// The result once the worker has ended: it is joined here, before anything else is shown.
void ShowResult() {
    ProgressWindowParts& p = ProgressWindow;
    if (Worker.joinable()) Worker.join();
    std::int32_t converted = 0;
    {
        std::lock_guard lock(Progress.mutex);
        converted = Progress.convertedCount;
        // The worker has ended: its last index is the final count, also when no poll saw it.
        p.lastRead = Progress.currentIndex;
    }
    const QString stopped = UiText("Msg", "Conversion is not complete");
    if (!LastRun.error.empty()) {
        // Refused before anything was written: the window goes at once and the reason follows.
        SetStatusText(stopped);
        p.planRefused = true;
        p.endHandled = true;
        EndLoop();
        return;
    }
    // The count is on the line above now; this line keeps the rate the run had.
    const int done = Progress.doneCount.load();
    const double seconds = SecondsIntoRun();
    SetRateLine(done > 0 && seconds > 0.01 ? QString::fromStdString(FormatText(GetText("Dialog", "Files per second"),
                                                                               QString::number(done / seconds, 'f', 1).toStdString()))
                                           : QString());
    if (p.stopRequested) {
        SetStatusText(stopped);
        SetTitle(TitleWithProgress(stopped, p.lastRead, p.total));
        SetLabel(stopped);
    } else {
        // A run that wrote nothing is not reported as complete; the count says what happened.
        const QString head = converted > 0 ? UiText("Msg", "Conversion complete") : stopped;
        SetStatusText(head);
        SetTitle(TitleWithProgress(head, p.lastRead, p.total));
        SetLabel(QString::fromStdString(
            FormatText(GetText("Msg", "Files converted"), std::to_string(converted), std::to_string(p.total))));
        p.bar->setValue(p.total + 1);
    }
    p.ok->setEnabled(true);
    p.ok->setFocus();
    p.endHandled = true;
}

// The application is ending while the window is open: stop after the file in hand, keep painting
// until the worker has ended, then leave without waiting for OK.
void FinishForQuit() {
    ProgressWindowParts& p = ProgressWindow;
    p.appQuitting = true;
    if (p.started && !WorkerEnded.load()) {
        RequestStop();  // before the workers go on, so that none starts another file
        ResumeWorker();
        p.stopRequested = true;
        while (!WorkerEnded.load()) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
        }
    }
    PollProgress();
    p.quit = true;
}

}  // namespace

bool ProgressWorkerEnded() { return WorkerEnded.load(); }

QString FitToLabel(const QString& text, const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const int room = label.contentsRect().width();
    const auto fits = [&](const QString& shown) {
        // The ink of the last glyph may reach past its advance.
        const QRect ink = metrics.boundingRect(shown);
        return std::max(metrics.horizontalAdvance(shown), ink.x() + ink.width()) <= room;
    };
    if (fits(text)) return text;
    // The most characters that fit, by halving: wider texts keep more of both ends.
    int low = 0, high = CharacterCount(text) - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (fits(ShortenMiddle(text, middle))) low = middle;
        else high = middle - 1;
    }
    return ShortenMiddle(text, low);
}

QString ShortenMiddle(const QString& text, int n) {
    const std::u32string characters = text.toStdU32String();
    if (text.isEmpty() || static_cast<int>(characters.size()) <= n) return text;
    const std::size_t k = static_cast<std::size_t>(std::max(0, (n - 3) / 2));
    return QString::fromStdU32String(characters.substr(0, k)) + "..." +
           QString::fromStdU32String(characters.substr(characters.size() - k));
}

QString RateText(int done, int total, double seconds) {
    QString text = QString::fromStdString(FormatText(GetText("Msg", "Files converted"), std::to_string(done), std::to_string(total)));
    if (done <= 0 || seconds < 0.5) return text;
    const double rate = done / seconds;
    text += QString::fromUtf8(" \u00b7 ") +
            QString::fromStdString(FormatText(GetText("Dialog", "Files per second"), QString::number(rate, 'f', 1).toStdString()));
    if (done < total) {
        const int left = static_cast<int>((total - done) / rate + 0.5);
        const QString time = left >= 3600 ? QString("%1:%2:%3").arg(left / 3600).arg(left / 60 % 60, 2, 10, QChar('0')).arg(left % 60, 2, 10, QChar('0'))
                                           : QString("%1:%2").arg(left / 60).arg(left % 60, 2, 10, QChar('0'));
        text += QString::fromUtf8(" \u00b7 ") + QString::fromStdString(FormatText(GetText("Dialog", "Time left"), time.toStdString()));
    }
    return text;
}

bool AskBreakConversion() {
    return AskWarningQuestion(UiText("Msg", "Warning"), UiText("Msg", "Ask break conversion"));
}

void OpenProgressWindow() {
    ProgressWindow = ProgressWindowParts{};
    ProgressWindowParts& p = ProgressWindow;
    p.total = static_cast<int>(InputFiles.size());

    QDialog* window = MakeChildWindow(UiText("Dialog", "Convert Progress"), 300, 130);
    window->installEventFilter(new ProgressWindowEvents(window));
    p.window = window;

    p.label = new QLabel(window);
    p.label->setGeometry(10, 13, kLineWidth, 20);
    p.bar = new QProgressBar(window);
    p.bar->setGeometry(10, 40, kLineWidth, 20);
    p.bar->setRange(0, p.total + 1);
    p.bar->setValue(0);
    p.bar->setTextVisible(false);
    p.bar->setAccessibleName(UiText("Dialog", "Convert Progress"));
    p.rate = new QLabel(window);
    p.rate->setGeometry(10, 66, kLineWidth, 18);
    p.ok = new QPushButton(UiText("Dialog", "OK"), window);
    p.ok->setGeometry(110, 97, 80, 25);
    p.ok->setDefault(true);
    p.ok->setEnabled(false);
    QObject::connect(p.ok, &QPushButton::clicked, [] {
        if (ProgressWindow.endHandled) EndLoop();
    });

    ShowChildWindow(window);
    window->setFocus();

    ResetProgress();
    LastRun = LastRunRecord{};
    p.startedAt = std::chrono::steady_clock::now();
    SetRateLine(RateText(0, p.total, 0));
    try {
        Worker = StartConversionWorker(&WorkerEnded, &WakeWindow);
        p.started = true;
    } catch (const std::system_error&) {
        // No thread: no progress, OK stays disabled and the close box dismisses the window.
        WorkerEnded = true;
    }
}

void PollProgress() {
    ProgressWindowParts& p = ProgressWindow;
    if (!p.window || !p.started || p.endHandled) return;
    if (WorkerEnded.load()) {
        ShowResult();
        if (p.appQuitting) EndLoop();
        return;
    }
    ShowRate();
    int index = 0;
    std::string file;
    {
        std::lock_guard lock(Progress.mutex);
        index = Progress.currentIndex;
        file = Progress.currentFile;
    }
    p.lastRead = index;
    if (index <= p.lastShown) return;
    p.lastShown = index;
    SetTitle(TitleWithProgress(UiText("Dialog", "Convert Progress"), index, p.total));
    SetLabel(FitToLabel(QString::fromStdString(file), *p.label));
    p.bar->setValue(index);
}

void RequestProgressClose() {
    ProgressWindowParts& p = ProgressWindow;
    if (!p.window || p.appQuitting) return;  // when quitting, the stop is already asked for
    if (p.started && !WorkerEnded.load()) {
        // The workers wait at their next checkpoint while the question is on the screen. A stop
        // clears the run flag before they go on, so that none of them starts another file: the
        // files in hand are finished.
        PauseWorker();
        const bool stop = AskBreakConversion();
        if (stop) {
            RequestStop();
            p.stopRequested = true;
        }
        ResumeWorker();
        // No carries on; an earlier Yes stands, since the run flag cannot be raised again.
        return;
    }
    PollProgress();  // an end that no poll has shown yet
    EndLoop();
}

void RunProgressLoop() {
    ProgressWindowParts& p = ProgressWindow;
    if (!p.window) return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, &PollProgress);
    poll.start();
    Loop = &loop;
    while (!p.quit) {
        loop.exec();
        // Leaving without our own quit means the application is ending.
        if (!p.quit) FinishForQuit();
    }
    Loop = nullptr;
}

void CloseProgressWindow() {
    ProgressWindowParts& p = ProgressWindow;
    if (Worker.joinable()) {
        if (!WorkerEnded.load()) RequestStop();
        ResumeWorker();
        Worker.join();
    }
    DisposeChildWindow(p.window);
    ProgressWindow = ProgressWindowParts{};
}

void RunProgressWindow() {
    OpenProgressWindow();
    RunProgressLoop();
    CloseProgressWindow();
}
