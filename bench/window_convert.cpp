// Converting one picture from the window against the console run of the same file, both in this
// one process on the off-screen platform, alternating round by round. The window's time runs from
// command 14 until the progress window's OK is enabled; the console's is RunConsoleConversion.
// Prints the median and lowest times of both and the ratio of the medians.
// Usage: window_convert INPUT.pcx OUTPUT-FOLDER/ [rounds, default 9]
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/gui_module.h"
#include "base/module_interface.h"
#include "engine/console_run.h"
#include "engine/format_tables.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "engine/run_state.h"
#include "gui/commands.h"
#include "gui/field_controls.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "settings/configuration.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {
using Clock = std::chrono::steady_clock;

// Notes the moment OK becomes enabled and dismisses the window from the event loop.
class OkWatcher : public QObject {
public:
    Clock::time_point enabledAt;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && watched == ProgressWindow.ok && ProgressWindow.ok->isEnabled()) {
            enabledAt = Clock::now();
            QMetaObject::invokeMethod(ProgressWindow.ok, &QPushButton::click, Qt::QueuedConnection);
        }
        return false;
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_convert INPUT.pcx OUTPUT-FOLDER/ [rounds]\n");
        return 2;
    }
    const std::string input = argv[1];
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CreateStartupTables();
    UseGuiModule(lumadex_module());
    ConfigurationPath = folder + "config.ini";  // never written: the window is not closed
    SetDesktopSizeForDefaults(1280, 800);
    ResetSettings(false);
    LoadTexts();
    FillInputExtensionTable();
    FillOutputFormatTable();
    ResetRunState();
    CreateMainWindow();
    FinishMainWindow();
    OkWatcher watcher;
    application.installEventFilter(&watcher);

    // Each round runs both; which goes first changes from round to round.
    auto RunConsole = [&] {
        Job.consoleMode = 1;
        Job.commandLineInput = input;
        Job.currentOutputFolder = folder;
        Job.outputExtension.clear();
        const auto start = Clock::now();
        RunConsoleConversion(true);
        const double time = Milliseconds(Clock::now() - start);
        Job.consoleMode = 0;
        return time;
    };
    auto RunWindow = [&] {
        MainWindow.inputBox->setText(QString::fromStdString(input));
        MainWindow.folderBox->clear();
        MainWindow.folderBox->addItem(QString::fromStdString(folder));
        const auto start = Clock::now();
        DispatchCommand(kCommandConvert);
        return Milliseconds(watcher.enabledAt - start);
    };
    std::vector<double> console, window;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            console.push_back(RunConsole());
            window.push_back(RunWindow());
        } else {
            window.push_back(RunWindow());
            console.push_back(RunConsole());
        }
        if (StatusText() != "Conversion complete") {
            std::fprintf(stderr, "window run did not complete: %s\n", StatusText().toStdString().c_str());
            return 1;
        }
    }
    const double c = Median(console), w = Median(window);
    std::printf("%-10s %10s %10s\n", "run", "median ms", "min ms");
    std::printf("%-10s %10.1f %10.1f\n", "console", c, *std::min_element(console.begin(), console.end()));
    std::printf("%-10s %10.1f %10.1f\n", "window", w, *std::min_element(window.begin(), window.end()));
    std::printf("window/console %.3fx over %d rounds\n", w / c, rounds);
    return 0;
}
