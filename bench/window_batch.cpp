// Converting a folder from the window against the console run of the same folder with all cores,
// alternating round by round, on the off-screen platform. The window's time runs from command 14
// until the progress window's OK is enabled (the folder queued beforehand, as a drop queues it);
// the console's is a `lumadex -q -i FOLDER -o OUT` process. While the window converts, it is asked
// to repaint every 50 ms and the longest wait from the request to its paint is kept.
// Usage: window_batch LUMADEX FOLDER OUTPUT-FOLDER/ [rounds, default 3]
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/gui_module.h"
#include "base/module_interface.h"
#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/run_state.h"
#include "gui/commands.h"
#include "gui/field_controls.h"
#include "gui/input_queue.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "gui/result_window.h"
#include "settings/configuration.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Notes when OK becomes enabled (and dismisses the window), and how long each repaint request
// of the main window waited for its paint.
class Watcher : public QObject {
public:
    Clock::time_point enabledAt;
    Clock::time_point askedAt;
    bool asked = false;
    double longestRepaint = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && watched == ProgressWindow.ok && ProgressWindow.ok->isEnabled()) {
            enabledAt = Clock::now();
            QMetaObject::invokeMethod(ProgressWindow.ok, &QPushButton::click, Qt::QueuedConnection);
        }
        if (event->type() == QEvent::Paint && watched == MainWindow.window && asked) {
            longestRepaint = std::max(longestRepaint, Milliseconds(Clock::now() - askedAt));
            asked = false;
        }
        return false;
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void EmptyOutput(const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_batch LUMADEX FOLDER OUTPUT-FOLDER/ [rounds]\n");
        return 2;
    }
    const std::string lumadex = argv[1], input = argv[2];
    std::string folder = argv[3];
    if (folder.back() != '/') folder += '/';
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CreateStartupTables();
    UseGuiModule(lumadex_module());
    ConfigurationPath = folder + "../window-batch-config.ini";  // never written
    SetDesktopSizeForDefaults(1280, 800);
    ResetSettings(false);
    LoadTexts();
    FillInputExtensionTable();
    FillOutputFormatTable();
    ResetRunState();
    CreateMainWindow();
    FinishMainWindow();
    Watcher watcher;
    application.installEventFilter(&watcher);
    QTimer repaint;
    repaint.setInterval(50);
    QObject::connect(&repaint, &QTimer::timeout, [&watcher] {
        if (watcher.asked) return;  // the last request still waits
        watcher.askedAt = Clock::now();
        watcher.asked = true;
        MainWindow.window->update();
    });

    const std::string quoted = "'" + lumadex + "' -q -i '" + input + "' -o '" + folder + "'";
    auto RunConsole = [&] {
        EmptyOutput(folder);
        const auto start = Clock::now();
        if (std::system(quoted.c_str()) != 0) std::fprintf(stderr, "the console run failed\n");
        return Milliseconds(Clock::now() - start);
    };
    double longest = 0;
    auto RunWindow = [&] {
        EmptyOutput(folder);
        NewCommand();
        DropInputFiles({input});
        WaitForQueueWalk();
        MainWindow.folderBox->clear();
        MainWindow.folderBox->addItem(QString::fromStdString(folder));
        watcher.longestRepaint = 0;
        watcher.asked = false;
        repaint.start();
        const auto start = Clock::now();
        DispatchCommand(kCommandConvert);
        repaint.stop();
        CloseResultWindow();
        longest = std::max(longest, watcher.longestRepaint);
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
    std::printf("window/console %.3fx <= 1.10x (%s) over %d rounds; longest repaint wait while converting %.1f ms <= 100 ms (%s)\n",
                w / c, w / c <= 1.1 ? "met" : "MISSED", rounds, longest, longest <= 100 ? "met" : "MISSED");
    return 0;
}
