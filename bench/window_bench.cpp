// What the window benchmarks share (see window_bench.h).
#include "window_bench.h"

#include <QEvent>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

#include "app/startup.h"
#include "base/gui_module.h"
#include "base/module_interface.h"
#include "engine/console_run.h"
#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/run_state.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "settings/configuration.h"
#include "settings/settings.h"
#include "settings/texts.h"

// Takes the values by copy so that sorting leaves the caller's vector in its order. An odd count
// gives the middle value, an even count the mean of the two middle ones: {4, 1, 3, 2} sorts to {1,
// 2, 3, 4} and gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Milliseconds(BenchClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void ChooseBenchPlatform() {
    // An empty QT_QPA_PLATFORM counts as unset, so only then is the off-screen platform chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void OpenBenchWindow(const std::string& configurationPath) {
    CreateStartupTables();
    UseGuiModule(lumadex_module());
    ConfigurationPath = configurationPath;
    SetDesktopSizeForDefaults(1280, 800);
    ResetSettings(false);
    LoadTexts();
    FillInputExtensionTable();
    FillOutputFormatTable();
    ResetRunState();
    CreateMainWindow();
    FinishMainWindow();
}

double TimeConsoleConversion(const std::string& input, const std::string& folder) {
    // The clock covers only RunConsoleConversion, not the job set-up. consoleMode goes back to 0
    // afterwards so that window commands dispatched in the same process run in window mode again.
    Job.consoleMode = 1;
    Job.commandLineInput = input;
    Job.currentOutputFolder = folder;
    Job.outputExtension.clear();
    const auto start = BenchClock::now();
    RunConsoleConversion(true);
    const double time = Milliseconds(BenchClock::now() - start);
    Job.consoleMode = 0;
    return time;
}

void PrintRunTable(const char* first, const std::vector<double>& firstTimes, const char* second,
                   const std::vector<double>& secondTimes) {
    std::printf("%-10s %10s %10s\n", "run", "median ms", "min ms");
    std::printf("%-10s %10.1f %10.1f\n", first, Median(firstTimes), *std::min_element(firstTimes.begin(), firstTimes.end()));
    std::printf("%-10s %10.1f %10.1f\n", second, Median(secondTimes),
                *std::min_element(secondTimes.begin(), secondTimes.end()));
}

// Returns false, so every event still reaches its target. The click is queued rather than made
// here, so it runs from the event loop after the enable change has been handled, and enabledAt is
// stamped before it.
bool OkWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange && watched == ProgressWindow.ok && ProgressWindow.ok->isEnabled()) {
        enabledAt = BenchClock::now();
        QMetaObject::invokeMethod(ProgressWindow.ok, &QPushButton::click, Qt::QueuedConnection);
    }
    return false;
}
