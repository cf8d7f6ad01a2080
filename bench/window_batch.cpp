// Converting a folder from the window against the console run of the same folder with all cores,
// alternating round by round, on the off-screen platform (or the one QT_QPA_PLATFORM names). The window's time runs from command 14
// until the progress window's OK is enabled (the folder queued beforehand, as a drop queues it);
// the console's is a `lumadex -q -i FOLDER -o OUT` process. While the window converts, it is asked
// to repaint every 50 ms and the longest wait from the request to its paint is kept.
// Usage: window_batch LUMADEX FOLDER OUTPUT-FOLDER/ [rounds, default 3]
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/commands.h"
#include "gui/field_controls.h"
#include "gui/input_queue.h"
#include "gui/main_window.h"
#include "gui/result_window.h"
#include "window_bench.h"

namespace {
// Notes when OK becomes enabled (and dismisses the window), and how long each repaint request
// of the main window waited for its paint.
class Watcher : public OkWatcher {
public:
    BenchClock::time_point askedAt;
    bool asked = false;
    double longestRepaint = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == MainWindow.window && asked) {
            longestRepaint = std::max(longestRepaint, Milliseconds(BenchClock::now() - askedAt));
            asked = false;
        }
        return OkWatcher::eventFilter(watched, event);
    }
};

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

    ChooseBenchPlatform();
    QApplication application(argc, argv);
    OpenBenchWindow(folder + "../window-batch-config.ini");
    Watcher watcher;
    application.installEventFilter(&watcher);
    QTimer repaint;
    repaint.setInterval(50);
    QObject::connect(&repaint, &QTimer::timeout, [&watcher] {
        if (watcher.asked) return;  // the last request still waits
        watcher.askedAt = BenchClock::now();
        watcher.asked = true;
        MainWindow.window->update();
    });

    const std::string quoted = "'" + lumadex + "' -q -i '" + input + "' -o '" + folder + "'";
    auto RunConsole = [&] {
        EmptyOutput(folder);
        const auto start = BenchClock::now();
        if (std::system(quoted.c_str()) != 0) std::fprintf(stderr, "the console run failed\n");
        return Milliseconds(BenchClock::now() - start);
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
        const auto start = BenchClock::now();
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
    PrintRunTable("console", console, "window", window);
    std::printf("window/console %.3fx <= 1.10x (%s) over %d rounds; longest repaint wait while converting %.1f ms <= 100 ms (%s)\n",
                w / c, w / c <= 1.1 ? "met" : "MISSED", rounds, longest, longest <= 100 ? "met" : "MISSED");
    return 0;
}
