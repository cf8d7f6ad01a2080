// Window 3: the progress of a conversion run, its result, and the question whether to stop it.
#pragma once

#include <QString>

#include <chrono>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

// One run of the progress window: its controls and the locals of the run.
struct ProgressWindowParts {
    QDialog* window = nullptr;
    QLabel* label = nullptr;     // control 338
    QProgressBar* bar = nullptr;  // control 339
    QPushButton* ok = nullptr;   // control 340
    QLabel* rate = nullptr;      // files finished of all, files per second and time left once known
    int total = 0;               // entries of the input file map when the window opened
    int lastShown = 0;           // highest current index shown so far
    int lastRead = 0;            // current index of the last poll
    bool stopRequested = false;
    bool started = false;        // the worker thread was started
    bool endHandled = false;     // the result is on show and OK is enabled
    bool quit = false;
    bool appQuitting = false;    // the application is ending: no one waits for OK
    bool planRefused = false;    // the run was refused before the first write (the window ends at once)
    int lastDone = -1;           // finished files when the rate line was last written
    double lastRateAt = 0;       // seconds into the run when it was written
    std::chrono::steady_clock::time_point startedAt;
};
extern ProgressWindowParts ProgressWindow;

// True once the worker of the current run has returned (or when none was started).
bool ProgressWorkerEnded();

// Opens window 3 and runs the worker under it until the user dismisses it.
void RunProgressWindow();

// The parts of RunProgressWindow, for tests that operate the window without a blocking loop.
// Builds and shows the window, disables the main window, resets the progress block and starts the
// worker.
void OpenProgressWindow();
// One poll of the progress block: shows a newer index, or the result once the worker has ended.
void PollProgress();
// The close box (or Escape): while the worker runs, asks whether to stop with the worker paused;
// otherwise ends the window's loop.
void RequestProgressClose();
// The window's own event loop, with the 15 ms poll, until OK or the close box ends it.
void RunProgressLoop();
// Joins the worker (asking it to stop first if it still runs), enables the main window and
// deletes window 3.
void CloseProgressWindow();

// The text whole when label can show it whole in its font, otherwise shortened in the middle
// (ShortenMiddle) to the most characters whose drawn width fits the label.
QString FitToLabel(const QString& text, const QLabel& label);
// text when it has at most n characters; otherwise its first k characters, "..." and its last k
// characters, k = (n - 3) / 2.
QString ShortenMiddle(const QString& text, int n);
// The rate line: "Files converted: 6 of 24 · 2.0 files/s · 0:09 left"; the rate once half a second
// has passed and a file is done, the time left while files remain.
QString RateText(int done, int total, double seconds);
// "Do you want to break the conversion?"; true for Yes.
bool AskBreakConversion();
