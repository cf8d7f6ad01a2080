// The preview window against the console conversion of the same file, in one process on the
// off-screen platform.
//   preview_bench time INPUT.pcx OUTPUT-FOLDER/ [rounds]: alternating round by round, the time
//     from a setting change (the JPEG quality, as the preferences window hands it over) until the
//     updated picture is painted, and the console conversion (RunConsoleConversion); medians.
//   preview_bench memory INPUT.pcx OUTPUT-FOLDER/ [changes]: the resident memory with the main
//     window shown, and the peak while the preview window shows the file through the changes;
//     prints "extra-kB" (peak minus the memory before).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui/preview_window.h"
#include "settings/settings.h"
#include "window_bench.h"

namespace {
// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

// Waits until the preview has shown one more picture, then paints it as the screen would.
bool WaitForNextPicture(int shown) {
    const auto end = BenchClock::now() + std::chrono::seconds(60);
    while (PreviewWindow.delivered <= shown) {
        if (BenchClock::now() > end) return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);  // sleeps until an event comes
    }
    const auto painted = BenchClock::now();
    PreviewWindow.picture->repaint();
    if (std::getenv("PREVIEW_BENCH_PARTS"))
        std::fprintf(stderr, "paint %.1f ms; %s\n", Milliseconds(BenchClock::now() - painted), PreviewInfoText().toStdString().c_str());
    return true;
}

// One setting change as the preferences window hands it over; the time until it is painted.
double ChangeToPicture(int quality) {
    ConversionSettings shown = Settings;
    shown.output.jpgQuality = quality;
    const int before = PreviewWindow.delivered;
    const auto start = BenchClock::now();
    PreviewFollow(&shown);
    if (!WaitForNextPicture(before)) return -1;
    return Milliseconds(BenchClock::now() - start);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: preview_bench time|memory INPUT.pcx OUTPUT-FOLDER/ [rounds]\n");
        return 2;
    }
    const std::string mode = argv[1], input = argv[2];
    std::string folder = argv[3];
    if (folder.back() != '/') folder += '/';
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 9;

    ChooseBenchPlatform();
    QApplication application(argc, argv);
    OpenBenchWindow(folder + "config.ini");  // never written: the window is not closed
    MainWindow.inputBox->setText(QString::fromStdString(input));
    MainWindow.folderBox->clear();
    MainWindow.folderBox->addItem(QString::fromStdString(folder));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    if (mode == "memory") {
        const long before = StatusKilobytes("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        DispatchCommand(kCommandPreview);
        if (!WaitForNextPicture(0)) return 1;
        for (int round = 0; round < rounds; ++round)
            if (ChangeToPicture(round % 2 ? 90 : 89) < 0) return 1;
        const long peak = StatusKilobytes("VmHWM");
        std::printf("%ld\n", peak - before);
        ClosePreviewWindow();
        return 0;
    }

    DispatchCommand(kCommandPreview);
    if (!WaitForNextPicture(0)) return 1;
    auto RunConsole = [&] { return TimeConsoleConversion(input, folder); };
    std::vector<double> console, preview;
    for (int round = 0; round < rounds; ++round) {
        const int quality = round % 2 ? 90 : 89;
        if (round % 2 == 0) {
            console.push_back(RunConsole());
            preview.push_back(ChangeToPicture(quality));
        } else {
            preview.push_back(ChangeToPicture(quality));
            console.push_back(RunConsole());
        }
        if (preview.back() < 0) {
            std::fprintf(stderr, "the preview showed no picture\n");
            return 1;
        }
    }
    ClosePreviewWindow();
    const double c = Median(console), p = Median(preview);
    PrintRunTable("console", console, "preview", preview);
    std::printf("preview/console %.3fx over %d rounds\n", p / c, rounds);
    return 0;
}
