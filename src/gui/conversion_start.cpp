// StartConversion: checks the window's fields and settings, then converts under the progress window.
// The checks, the output preparation and the worker are the console run's; only the way a refusal
// reaches the user (a message box and the status bar) is the window's own.
#include "gui/conversion_start.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>

#include "base/platform.h"
#include "base/text.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "engine/mask_check.h"
#include "engine/output_depth.h"
#include "engine/steps.h"
#include "engine/watermark_check.h"
#include "settings/format_lists.h"
#include "settings/settings.h"
#include "settings/texts.h"
#include "gui/dialogs.h"
#include "engine/worker.h"
#include "gui/commands.h"
#include "gui/field_controls.h"
#include "gui/hand_over_listener.h"
#include "gui/input_queue.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "gui/result_window.h"
#include "gui/ui_text.h"

namespace {

QString TextWith(const char* key, const std::string& value) {
    return QString::fromStdString(FormatText(GetText("Msg", key), value));
}

// The input file map holds the input box's path when it is acceptable; a path that does not
// exist is accepted here and counts as not converted later. The main window is not changed.
void QueueInputBoxFile() {
    InputFiles.clear();
    auto* shown = std::exchange(InputFileAddedHook, nullptr);
    if (AddInputFile(Job.inputPath)) InputFiles.begin()->second.relativeSubfolder.clear();
    InputFileAddedHook = shown;
}

// The output extension at the position stored with the selected output format entry.
std::string SelectedOutputExtension() {
    const QVariant data = MainWindow.formatBox->currentData();
    const int position = data.isValid() ? data.toInt() : -1;
    if (position < 0 || position >= static_cast<int>(OutputFormatList.size())) return "";
    return OutputFormatList[static_cast<std::size_t>(position)];
}

bool Refuse(const QString& text, bool showStopped) {
    if (showStopped) SetStatusText(UiText("Msg", "Conversion is not complete"));
    ShowWarning(text);
    return false;
}

// The checks in their order; the first that fails shows its message and ends the command.
bool PassesChecks() {
    if (InputFiles.empty()) return Refuse(UiText("Msg", "Empty input files"), true);
    std::string& folder = Job.currentOutputFolder;
    if (folder.empty()) return Refuse(UiText("Msg", "Empty output folder"), true);
    if (folder.back() != '/') folder += '/';
    if (FileSize(folder) != -2) return Refuse(TextWith("Invalid output folder", folder), true);
    if (!FilenameMaskStaysInside(Settings.advanced.filenameMask))
        return Refuse(TextWith("Invalid filename mask", Settings.advanced.filenameMask), true);
    const auto& t = Settings.transform;
    if (t.doImageResize && t.imageWidth == 0) return Refuse(UiText("Msg", "Invalid width"), true);
    if (t.doImageResize && t.imageHeight == 0) return Refuse(UiText("Msg", "Invalid height"), true);
    switch (PrepareWatermark()) {
    case WatermarkCheck::Ready: return true;
    case WatermarkCheck::FontNotLoaded: return Refuse(TextWith("Invalid watermark font", Settings.watermark.font), false);
    case WatermarkCheck::ImageEmpty: return Refuse(UiText("Msg", "Empty watermark image"), false);
    case WatermarkCheck::ImageInvalid:
        return Refuse(TextWith("Invalid watermark image", Settings.watermark.image), false);
    }
    return false;
}

// After the progress window: a refused plan as a warning (nothing was written), else the result
// window when anything failed or was skipped, the paths the walks passed over counted as skipped.
void ShowRunOutcome() {
    if (QuitRequested()) return;
    const LastRunRecord& outcome = LastRun;
    if (!outcome.error.empty()) {
        ShowWarning(QString::fromStdString(outcome.error));
        return;
    }
    std::vector<FileResult> results;
    for (const PassedOver& passed : QueuePassedOver()) results.push_back({passed.path, FileOutcome::Skipped, passed.reason});
    results.insert(results.end(), outcome.results.begin(), outcome.results.end());
    OpenResultWindow(results, outcome.totals.queued + static_cast<int>(QueuePassedOver().size()), Job.currentOutputFolder);
}

}  // namespace

void StartConversion() {
    if (!MainWindow.window) return;
    // Files still being found belong to the run; a path typed over the queue replaces it.
    WaitForQueueWalk();
    Job.inputPath = TrimChars(MainWindow.inputBox->text().toStdString(), " ");
    if (!InputBoxShowsQueue()) QueueInputBoxFile();
    Job.currentOutputFolder = TrimChars(MainWindow.folderBox->currentText().toStdString(), " ");
    Job.outputExtension = SelectedOutputExtension();
    SetStatusText(UiText("General", "Preparing"));

    const bool passed = PassesChecks();
    if (passed) {
        PrepareOutput();
        if (RememberOutputFolder(Job.currentOutputFolder)) RefreshOutputFolderList();
        SetStatusText(UiText("General", "Converting"));
        RunProgressWindow();
        ShowRunOutcome();
        QueueHeldHandOvers();
    }
    // The watermark font stays in the drawing module's slot for the run only.
    FreeWatermarkFont();
}
