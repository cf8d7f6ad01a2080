// Running a conversion from the main window in a test.
#include "progress_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <thread>

#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"

// The list is cleared first, so the given folder becomes its only entry. An empty folder leaves
// the list empty.
void SetConversionFields(const std::string& input, const std::string& folder) {
    MainWindow.inputBox->setText(QString::fromStdString(input));
    MainWindow.folderBox->clear();
    if (!folder.empty()) MainWindow.folderBox->addItem(QString::fromStdString(folder));
}

ProgressEnd ConvertFromWindow(const std::function<bool()>& during) {
    ProgressEnd end;
    // Without a during function, the script goes straight to waiting for OK.
    bool scriptDone = !during;
    QTimer script;
    script.setInterval(1);
    // The lambdas capture locals by reference. This works because DispatchCommand only returns
    // after the progress window's loop, which runs these ticks, has ended.
    QObject::connect(&script, &QTimer::timeout, [&] {
        const ProgressWindowParts& p = ProgressWindow;
        if (!p.window) return;
        end.opened = true;
        if (!scriptDone) {
            scriptDone = during();
            return;
        }
        // The results are read once OK is enabled, then OK is clicked to dismiss the window.
        if (!p.ok->isEnabled()) return;
        end.title = p.window->windowTitle();
        end.label = p.label->text();
        end.barValue = p.bar->value();
        end.barMaximum = p.bar->maximum();
        end.status = StatusText();
        end.mainWindowEnabled = MainWindow.window->isEnabled();
        p.ok->click();
    });
    script.start();
    DispatchCommand(kCommandConvert);
    return end;
}

bool Eventually(const std::function<bool()>& condition, int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        // Events are not processed here, so the condition must be changed by another thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
