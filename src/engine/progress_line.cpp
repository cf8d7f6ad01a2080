// The progress line of a console run on a terminal, drawn from the workers as files finish.
// Nothing of it reaches a file or a pipe: it is drawn only when standard output is a terminal.
#include "engine/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>

#include "base/text.h"
#include "engine/worker.h"

namespace {
using Clock = std::chrono::steady_clock;

// Shared by every worker under mutex. shown decides whether drawing happens at all. drawn records
// whether anything was written, so only a drawn line is cleared.
struct LineState {
    std::mutex mutex;
    bool shown = false;
    bool drawn = false;
    int total = 0;
    int done = 0;
    double megapixels = 0;
    Clock::time_point start, lastDraw;
};
LineState Line;

// Falls back to 80 columns when the ioctl fails or reports zero columns.
int TerminalWidth() {
    winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

std::string Minutes(double seconds) {
    // Rounds to whole seconds, e.g. 125.6 gives 126, printed "2:06".
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}
}  // namespace

std::string ProgressLineText(int done, int total, double megapixelsPerSecond, const std::string& file,
                             double secondsLeft, int width) {
    char head[96];
    std::snprintf(head, sizeof head, "%d of %d files, %.1f MP/s", done, total, megapixelsPerSecond);
    std::string text = head;
    if (secondsLeft >= 0) text += ", " + Minutes(secondsLeft) + " left";
    // The file takes what room is left, losing the start of its path first.
    const std::string shown = ConsoleText(file);
    // One column is kept free and two go to the separating spaces. Example: width 80 and a
    // 40-character head give room 37. A 50-character path becomes "..." plus its last 34
    // characters.
    const int room = width - 1 - static_cast<int>(text.size()) - 2;
    if (room >= 8 && !shown.empty()) {
        const std::size_t keep = static_cast<std::size_t>(room);
        text += "  " + (shown.size() <= keep ? shown : "..." + shown.substr(shown.size() - (keep - 3)));
    }
    // std::max guards a width of 0 or less, which leaves an empty text.
    if (static_cast<int>(text.size()) > width - 1) text.resize(static_cast<std::size_t>(std::max(width - 1, 0)));
    return text;
}

void StartProgressLine(int total, bool shown) {
    std::lock_guard lock(Line.mutex);
    Line.shown = shown && ::isatty(STDOUT_FILENO) == 1;
    Line.drawn = false;
    Line.total = total;
    Line.done = 0;
    Line.megapixels = 0;
    Line.start = Line.lastDraw = Clock::now();
}

void ProgressFileDone(const FileResult& result, const PlannedFile& planned) {
    std::lock_guard lock(Line.mutex);
    // Every finished file counts toward done, but only converted files add their megapixels.
    ++Line.done;
    if (result.outcome == FileOutcome::Converted)
        Line.megapixels += static_cast<double>(planned.work.namingWidth) * planned.work.namingHeight / 1e6;
    if (!Line.shown) return;
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - Line.start).count();
    // Nothing is drawn in the first half second, then at most once every 100 ms.
    if (elapsed < 0.5 || now - Line.lastDraw < std::chrono::milliseconds(100)) return;
    Line.lastDraw = now;
    std::string current;
    {
        // The current file is copied under Progress.mutex while Line.mutex is still held.
        std::lock_guard progress(Progress.mutex);
        current = Progress.currentFile;
    }
    // Average time per file times the files left. Example: 10 s for 4 of 20 gives 2.5 × 16 = 40 s.
    // The value -1 hides the estimate until a second has passed.
    const double left = Line.done > 0 && elapsed >= 1 ? elapsed / Line.done * (Line.total - Line.done) : -1;
    const std::string text = ProgressLineText(Line.done, Line.total, Line.megapixels / elapsed, current, left, TerminalWidth());
    // "\r" returns to the line's start and "\x1b[K" erases whatever a longer earlier line left.
    std::fputs(("\r" + text + "\x1b[K").c_str(), stdout);
    std::fflush(stdout);
    Line.drawn = true;
}

void EndProgressLine() {
    std::lock_guard lock(Line.mutex);
    if (Line.drawn) {
        std::fputs("\r\x1b[K", stdout);
        std::fflush(stdout);
    }
    // Later ProgressFileDone calls draw nothing until StartProgressLine is called again.
    Line.drawn = Line.shown = false;
}
