// The queue of the main window. Files named one by one are added on the spot; folders and list
// files are walked on a thread of their own that fills the input file map while the window keeps
// painting. The window's thread leaves the map alone until the walk has ended: a 100 ms timer
// counts on the status bar and, once the walk is over, shows the queue.
#include "gui/input_queue.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "base/platform.h"
#include "base/text.h"
#include "engine/batch.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "gui/field_controls.h"
#include "gui/main_window.h"
#include "gui/queue_list_window.h"
#include "gui/ui_text.h"
#include "settings/folder_texts.h"
#include "settings/texts.h"

namespace {

struct QueueWalk {
    std::thread thread;
    std::mutex mutex;                 // guards pending and running
    std::deque<std::string> pending;  // paths still to walk
    bool running = false;
    std::atomic<bool> cancel{false};
    std::atomic<int> found{0};        // files added by this walk
    std::vector<PassedOver> passed;   // the walk's own until it has been joined
    void (*shownHook)(const std::string&) = nullptr;  // the added-file hook, held while walking
    QTimer* timer = nullptr;
};
QueueWalk Walk;

std::vector<PassedOver> PassedOverPaths;
QString ShownSummary;         // the summary the input box was last given
std::string FirstAddition;    // the first path added since the queue was empty

bool IsListFile(const std::string& path) {
    const std::string lower = AsciiLower(path);
    return lower.size() > 4 && (lower.ends_with(".txt") || lower.ends_with(".lst"));
}

// One path into the input file map, on the walking thread or, for a lone file, on the window's.
int WalkPath(const std::string& path, std::vector<PassedOver>& passed, const std::atomic<bool>& cancel) {
    if (cancel.load()) return 0;
    int found = 0;
    std::vector<FileResult> skipped;
    if (!WalkInput(path, skipped, [&found](const std::string&) { ++found; }, &cancel) && skipped.empty())
        passed.push_back({path, "it does not exist or cannot be read"});
    // A file added again is simply queued once.
    for (FileResult& result : skipped)
        if (result.reason != "named twice") passed.push_back({std::move(result.file), std::move(result.reason)});
    return found;
}

void WalkPending() {
    while (true) {
        std::string path;
        {
            std::lock_guard lock(Walk.mutex);
            if (Walk.pending.empty() || Walk.cancel.load()) {
                Walk.pending.clear();
                Walk.running = false;
                return;
            }
            path = std::move(Walk.pending.front());
            Walk.pending.pop_front();
        }
        Walk.found += WalkPath(path, Walk.passed, Walk.cancel);
    }
}

void ShowWalkCount() {
    SetStatusText(UiText("General", "Importing") + " " + QString::number(Walk.found.load()));
}

// The walk has ended: joined here, then its findings are the window's again.
void FinishWalk() {
    if (Walk.thread.joinable()) Walk.thread.join();
    if (Walk.timer) Walk.timer->stop();
    InputFileAddedHook = Walk.shownHook;
    PassedOverPaths.insert(PassedOverPaths.end(), Walk.passed.begin(), Walk.passed.end());
    Walk.passed.clear();
    const int found = Walk.found.exchange(0);
    Walk.cancel = false;
    ShowQueue();
    SetStatusText(QString::fromStdString(FormatText(GetText("Msg", "Import complete"), std::to_string(found))));
}

void PollWalk() {
    {
        std::lock_guard lock(Walk.mutex);
        if (Walk.running) {
            ShowWalkCount();
            return;
        }
    }
    if (Walk.thread.joinable()) FinishWalk();
}

// Hands paths to the walking thread, starting it when none runs.
void WalkOnThread(const std::vector<std::string>& paths) {
    std::lock_guard lock(Walk.mutex);
    Walk.pending.insert(Walk.pending.end(), paths.begin(), paths.end());
    if (Walk.running) return;
    if (Walk.thread.joinable()) Walk.thread.join();  // ended, not yet finished by the timer
    // The thread adds files without the window's per-file hook: the window shows them at the end.
    if (InputFileAddedHook) Walk.shownHook = InputFileAddedHook;
    InputFileAddedHook = nullptr;
    Walk.running = true;
    Walk.thread = std::thread(WalkPending);
    if (!Walk.timer) {
        Walk.timer = new QTimer(QCoreApplication::instance());
        Walk.timer->setInterval(100);
        QObject::connect(Walk.timer, &QTimer::timeout, &PollWalk);
    }
    Walk.timer->start();
}

std::string FolderOf(const std::string& path) {
    if (FileSize(path) == -2) return path.back() == '/' ? path : path + "/";
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

void AddInputPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    for (const std::string& path : paths)
        if (!path.empty()) kept.push_back(path);
    if (kept.empty()) return;
    if (InputFiles.empty() && !QueueWalkRunning()) FirstAddition = kept.front();
    bool onTheSpot = !QueueWalkRunning();
    for (const std::string& path : kept)
        if (FileSize(path) == -2 || IsListFile(path)) onTheSpot = false;
    if (!onTheSpot) {
        WalkOnThread(kept);
        ShowWalkCount();
        return;
    }
    std::atomic<bool> never{false};
    int found = 0;
    for (const std::string& path : kept) found += WalkPath(path, PassedOverPaths, never);
    if (found > 0 || InputFiles.size() != 1) ShowQueue();
    if (MainWindow.window) MainWindow.window->update();
}

bool QueueWalkRunning() {
    std::lock_guard lock(Walk.mutex);
    return Walk.running || Walk.thread.joinable();
}

void WaitForQueueWalk() {
    while (QueueWalkRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        PollWalk();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void CancelQueueWalk() {
    if (!QueueWalkRunning()) return;
    Walk.cancel = true;
    WaitForQueueWalk();
    Walk.cancel = false;
}

void ClearQueue() {
    CancelQueueWalk();
    InputFiles.clear();
    PassedOverPaths.clear();
    FirstAddition.clear();
    ShownSummary.clear();
}

QString QueueSummary() {
    if (InputFiles.empty()) return QString();
    if (InputFiles.size() == 1) return QString::fromStdString(InputFiles.begin()->first);
    // The folder every file lies below: the common start of the first and last path in byte
    // order, cut back to a whole folder.
    const std::string& first = InputFiles.begin()->first;
    const std::string& last = InputFiles.rbegin()->first;
    std::size_t common = 0;
    while (common < first.size() && common < last.size() && first[common] == last[common]) ++common;
    std::string folder = first.substr(0, first.rfind('/', common == 0 ? 0 : common - 1) + 1);
    if (folder.size() > 1) folder.pop_back();
    return QString::fromStdString(FormatText(GetText("General", "Queued files"), std::to_string(InputFiles.size()), folder));
}

void ShowQueue() {
    if (!MainWindow.window) return;
    RefreshQueueListWindow();
    ShownSummary = QueueSummary();
    MainWindow.inputBox->setText(ShownSummary);
    MainWindow.inputBox->setCursorPosition(0);
    if (InputFiles.empty() || FirstAddition.empty() || !MainWindow.folderBox->currentText().isEmpty()) return;
    const std::string folder = NormalFolderText(!Job.commandLineInput.empty() ? Job.commandLineInput : FolderOf(FirstAddition));
    RememberOutputFolder(folder);
    Job.currentOutputFolder = folder;
    RefreshOutputFolderList();
}

bool InputBoxShowsQueue() {
    return MainWindow.inputBox && InputFiles.size() > 1 && !ShownSummary.isEmpty() &&
           MainWindow.inputBox->text() == ShownSummary;
}

const std::vector<PassedOver>& QueuePassedOver() { return PassedOverPaths; }
