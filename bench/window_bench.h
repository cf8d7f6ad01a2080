// What the window benchmarks share: the window-mode state built in the benchmark's own process
// (as the window tests build it), medians and milliseconds, the console conversion timed in the
// same process, and a watcher that notes when the progress window's OK is enabled.
#pragma once

#include <QObject>

#include <chrono>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

double Median(std::vector<double> values);
double Milliseconds(BenchClock::duration d);

// Call before the QApplication is made: the off-screen platform, unless the caller chose one
// (under Xvfb the benchmark block asks for xcb).
void ChooseBenchPlatform();
// Start-up tables, the window module, window-mode defaults and the main window, built and shown.
// configurationPath is never written: the window is not closed.
void OpenBenchWindow(const std::string& configurationPath);
// The console conversion of one file into the folder, run in this process; its time in ms.
double TimeConsoleConversion(const std::string& input, const std::string& folder);
// The table of both runs' medians and lowest times, in ms.
void PrintRunTable(const char* first, const std::vector<double>& firstTimes, const char* second,
                   const std::vector<double>& secondTimes);

// Notes the moment the progress window's OK becomes enabled and dismisses the window from the
// event loop.
class OkWatcher : public QObject {
public:
    BenchClock::time_point enabledAt;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
