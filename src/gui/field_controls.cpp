// The input file dialog and drops, the recent output folders (newest first, one entry per folder
// however its text was spelled, compared without regard to case), the output format list and the
// watermark image dialog.
#include "gui/field_controls.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>

#include <cstdint>
#include <utility>

#include "base/platform.h"
#include "base/text.h"
#include "engine/format_tables.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "gui/dialogs.h"
#include "gui/images.h"
#include "gui/input_queue.h"
#include "gui/main_window.h"
#include "gui/ui_text.h"
#include "settings/folder_texts.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {

// Read from Settings at every call, so a changed limit takes effect on the next read or write of
// the list.
int RecentLimit() { return Settings.advanced.outFoldersNumber; }

// Keeps the trailing slash: "/photos/a.jpg" gives "/photos/", and a path without any slash gives
// "".
std::string FolderPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The list is one tab-separated string; the loop skips index fields. An index past the last field
// gives "", and the field is returned with spaces trimmed. Example: "a\tb\tc" with index 1 finds
// the tab at 1, starts at 2, stops at the tab at 3 and returns "b".
std::string RecentOutputFolder(int index) {
    const std::string& list = Settings.file.recentOutFolders;
    std::size_t start = 0;
    for (int field = 0; field < index; ++field) {
        const auto tab = list.find('\t', start);
        if (tab == std::string::npos) return "";
        start = tab + 1;
    }
    const auto tab = list.find('\t', start);
    return TrimChars(list.substr(start, tab == std::string::npos ? std::string::npos : tab - start), " ");
}

// Rebuilds the list with the new folder first, then the older entries in their order, dropping
// empty ones and any entry that names the same folder. The total stays at RecentLimit at most.
// Example, limit 3, list "x\ty\tz", typed y: the result is "y\tx\tz". Text that normalizes to ""
// changes nothing and gives false.
bool RememberOutputFolder(const std::string& typed) {
    const std::string folder = NormalFolderText(typed);
    if (folder.empty()) return false;
    std::string list = folder;
    // Counts the new folder itself, so at most RecentLimit - 1 older entries are appended.
    int kept = 1;
    for (int i = 0; i < RecentLimit(); ++i) {
        const std::string entry = NormalFolderText(RecentOutputFolder(i));
        if (!entry.empty() && kept <= RecentLimit() - 1 && !SameFolderText(entry, folder)) {
            list += '\t' + entry;
            ++kept;
        }
    }
    Settings.file.recentOutFolders = list;
    return true;
}

void RefreshOutputFolderList() {
    QComboBox* box = MainWindow.folderBox;
    // An empty list leaves the box as it was rather than clearing it.
    if (!box || Settings.file.recentOutFolders.empty()) return;
    box->clear();
    int selected = -1;
    const std::string current = NormalFolderText(Job.currentOutputFolder);
    for (int i = 0; i < RecentLimit(); ++i) {
        const std::string entry = RecentOutputFolder(i);
        if (entry.empty()) continue;
        box->insertItem(i, MenuIcon("FavFolder"), QString::fromStdString(entry));
        // Selects the first entry whose normalized text equals the current output folder; with no
        // match, the first item is selected.
        if (selected < 0 && NormalFolderText(entry) == current) selected = box->count() - 1;
    }
    box->setCurrentIndex(selected < 0 ? 0 : selected);
}

void ReadyWhenFieldsChange() {
    // The window is the context object of both connections, so they end when the window is
    // destroyed.
    const auto ready = [] { SetStatusText(UiText("General", "Ready")); };
    QObject::connect(MainWindow.inputBox, &QLineEdit::textChanged, MainWindow.window, ready);
    QObject::connect(MainWindow.folderBox, &QComboBox::currentTextChanged, MainWindow.window, ready);
}

void ShowAddedInputFile(const std::string& path) {
    if (!MainWindow.window) return;
    MainWindow.inputBox->setText(QString::fromStdString(path));
    // An output folder already in the box is kept; otherwise the folder given on the command line
    // is preferred over the added file's own folder.
    if (!MainWindow.folderBox->currentText().isEmpty()) return;
    const std::string folder =
        NormalFolderText(!Job.commandLineInput.empty() ? Job.commandLineInput : FolderPart(path));
    RememberOutputFolder(folder);
    // Set before the refresh so that the refresh selects this folder.
    Job.currentOutputFolder = folder;
    RefreshOutputFolderList();
}

bool SelectInputFile() {
    const std::string filter =
        BuildInputFileFilter(GetText("Dialog", "All Supported Files"), GetText("Dialog", "All Files"));
    const QStringList chosen = Dialogs().openFiles(UiText("Dialog", "Select Input Files"),
                                                   QString::fromStdString(filter), QString::fromStdString(Job.inputPath));
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(path.toStdString());
    // Added to what is queued; a typed path that the box still shows counts as queued too.
    if (!paths.empty() && !InputBoxShowsQueue()) QueueTypedPath();
    // Counted after QueueTypedPath, so a typed path that was just queued does not count as added.
    const std::size_t before = InputFiles.size();
    AddInputPaths(paths);
    Job.inputPath.clear();
    RequestLayout();
    // A running walk may still add files after this returns, so it counts as success.
    return InputFiles.size() > before || QueueWalkRunning();
}

void DropInputFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (!InputBoxShowsQueue()) QueueTypedPath();
    AddInputPaths(paths);
}

void QueueTypedPath() {
    // While a walk runs, the queue is left alone.
    if (!MainWindow.inputBox || QueueWalkRunning()) return;
    const std::string typed = TrimChars(MainWindow.inputBox->text().toStdString(), " ");
    // Already queued as the only file, so the queue is not rebuilt.
    if (InputFiles.size() == 1 && InputFiles.begin()->first == typed) return;
    InputFiles.clear();
    if (FileSize(typed) < 0) return;  // nothing there, or a folder
    // The added-file hook is null for this one add and restored afterwards, so the hook is not
    // called for the typed path.
    auto* shown = std::exchange(InputFileAddedHook, nullptr);
    AddInputFile(typed);
    InputFileAddedHook = shown;
}

void SelectOutputFolder() {
    const std::string shown = MainWindow.folderBox->currentText().toStdString();
    // The dialog opens at the part of the box text up to its last slash, or at the current output
    // folder when the box is empty.
    const std::string start = !shown.empty() ? FolderPart(shown) : Job.currentOutputFolder;
    const QString chosen = Dialogs().chooseFolder(UiText("Dialog", "Select Output Folder"), QString::fromStdString(start));
    // Only a chosen path that is an existing folder is remembered and selected.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) {
        const std::string folder = NormalFolderText(chosen.toStdString());
        RememberOutputFolder(folder);
        Job.currentOutputFolder = folder;
        RefreshOutputFolderList();
    }
    RequestLayout();
}

void FillOutputFormatList() {
    QComboBox* box = MainWindow.formatBox;
    box->clear();
    int selected = -1;
    for (std::size_t i = 0; i < OutputFormatList.size(); ++i) {
        const std::string& extension = OutputFormatList[i];
        if (extension.empty()) continue;
        const QString text = QString::fromStdString(AsciiUpper(extension) + " (" +
                                                    LookupOutputFormat(extension).description + ")");
        // The item data is the index into OutputFormatList, not the row number, because empty
        // entries take no row.
        box->addItem(MenuIcon("New"), text, static_cast<int>(i));
        // The first extension equal to Output/Format is selected, else the first row.
        if (selected < 0 && extension == Settings.output.format) selected = box->count() - 1;
    }
    box->setCurrentIndex(selected < 0 ? 0 : selected);
}

std::string WatermarkImageFilter() {
    // The descriptions in the order of the hashed table the dialog was first built from.
    struct Row {
        const char* description;
        const char* patterns;
    };
    const Row rows[] = {{"Portable Network Graphics", "*.png"},
                        {"Windows or OS/2 Bitmap", "*.bmp;*.rle;*.dib"},
                        {"JPEG File", "*.jpg;*.jpeg;*.jpe;*.jif"}};
    struct Placed {
        std::uint32_t bucket;
        int order;
        const Row* row;
    };
    std::vector<Placed> placed;
    int order = 0;
    for (const Row& row : rows) {
        std::uint32_t hash = 0;
        // The hash is taken over the UTF-16 units of the description, each step multiplying by
        // 65599 with 32-bit wraparound; the bucket is the hash modulo 512.
        for (const QChar unit : QString::fromUtf8(row.description)) hash = hash * 65599u + unit.unicode();
        // order records the table position, which the sort uses to break ties within a bucket.
        placed.push_back({hash % 512u, order++, &row});
    }
    // Buckets in ascending order; within a bucket the newest entry first.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.bucket != b.bucket ? a.bucket < b.bucket : a.order > b.order;
    });
    std::string all;
    std::string each;
    for (const Placed& entry : placed) {
        // Patterns of all rows are joined with ';' for the combined entry.
        if (!all.empty()) all += ';';
        all += entry.row->patterns;
        each += std::string(entry.row->description) + "|" + entry.row->patterns + "|";
    }
    // Result: the combined label and patterns, then one label|patterns pair per row, then the
    // all-files pair, all joined by '|'.
    return GetText("Dialog", "All Supported Files") + "|" + all + "|" + each + GetText("Dialog", "All Files") +
           " (*.*)|*.*";
}

bool SelectWatermarkImage(QLineEdit* box) {
    const QString proposed = box->text().trimmed();
    // The dialog starts at the box's trimmed text; cancelling leaves the box unchanged and gives
    // false.
    const QString chosen = Dialogs().openFile(UiText("Dialog", "Select Watermark Image"),
                                              QString::fromStdString(WatermarkImageFilter()), proposed);
    if (chosen.isEmpty()) return false;
    box->setText(chosen);
    box->update();
    return true;
}
