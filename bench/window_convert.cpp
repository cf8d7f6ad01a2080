// Converting one picture from the window against the console run of the same file, both in this
// one process on the off-screen platform, alternating round by round. The window's time runs from
// command 14 until the progress window's OK is enabled; the console's is RunConsoleConversion.
// Prints the median and lowest times of both and the ratio of the medians.
// Usage: window_convert INPUT.pcx OUTPUT-FOLDER/ [rounds, default 9]
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/commands.h"
#include "gui/field_controls.h"
#include "gui/main_window.h"
#include "window_bench.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_convert INPUT.pcx OUTPUT-FOLDER/ [rounds]\n");
        return 2;
    }
    const std::string input = argv[1];
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;

    ChooseBenchPlatform();
    QApplication application(argc, argv);
    OpenBenchWindow(folder + "config.ini");
    OkWatcher watcher;
    application.installEventFilter(&watcher);

    // Each round runs both; which goes first changes from round to round.
    auto RunConsole = [&] { return TimeConsoleConversion(input, folder); };
    auto RunWindow = [&] {
        MainWindow.inputBox->setText(QString::fromStdString(input));
        MainWindow.folderBox->clear();
        MainWindow.folderBox->addItem(QString::fromStdString(folder));
        const auto start = BenchClock::now();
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
    PrintRunTable("console", console, "window", window);
    std::printf("window/console %.3fx over %d rounds\n", w / c, rounds);
    return 0;
}
