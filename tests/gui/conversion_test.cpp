// Command 14: the checks before a run, a real conversion from the window, the stop question and
// the endings of a run.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/worker.h"
#include "gui/field_controls.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "gui_support.h"
#include "progress_support.h"
#include "settings/settings.h"
#include "support/support.h"

using testing_support::FileExists;
using testing_support::LoadPicture;
using testing_support::ReadFile;

namespace {

// Replaces each "{dir}" with folder; the search goes on after the inserted text, so a folder that
// itself contains "{dir}" is not expanded again. For example, "{dir}a" with "/t/" gives "/t/a".
std::string WithFolder(std::string text, const std::string& folder) {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + folder.size()))
        text.replace(at, 5, folder);
    return text;
}

// Counts the .jpg files directly in folder, not in its sub-folders.
int JpegCount(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jpg") ++count;
    return count;
}

// The label shows the input path, shortened in the middle when it is too wide for the line.
QString ShownPath(const std::string& path) { return FitToLabel(QString::fromStdString(path), *ProgressWindow.label); }

}  // namespace

TEST_F(MainWindowTest, EachRefusalShowsItsWarningAndStatusAndLeavesTheWindowAlone) {
    OpenWindow();
    WriteSmallPcx(folder_ + "small.pcx");
    std::ofstream(folder_ + "empty.pcx").close();
    std::ofstream(folder_ + "notes.txt") << "small.pcx\n";
    // Each case starts from these settings, so a change one case makes never leaks into the next.
    const ConversionSettings defaults = Settings;
    const std::string stopped = "Conversion stopped", preparing = "Preparing...";
    const std::string noInput = "No input file(s) found. Please, add valid file(s) and try again!";
    // The message uses \r\n line breaks, and the path it shows ends in "/", as the cases with a
    // file and with a missing folder expect.
    const auto badFolder = [](const std::string& shown) {
        return "The following output folder is invalid or doesn't exist:\r\n" + shown +
               "\r\n\r\nPlease, correct the output path and try again!";
    };
    struct Case {
        const char* name;
        std::string input, folder;
        std::function<void(ConversionSettings&)> change;
        std::string text, status;
    };
    const auto none = [](ConversionSettings&) {};
    const auto noWidth = [](ConversionSettings& s) {
        s.transform.doImageResize = 1;
        s.transform.imageWidth = 0;
    };
    const auto noHeight = [](ConversionSettings& s) {
        s.transform.doImageResize = 1;
        s.transform.imageWidth = 100;
        s.transform.imageHeight = 0;
    };
    // The cases that set doWatermark to 2 expect messages about a watermark picture, while the
    // font case sets it to 1.
    const auto stampImage = [](std::string path) {
        return [path](ConversionSettings& s) {
            s.watermark.doWatermark = 2;
            s.watermark.image = path;
        };
    };
    const auto mask = [](std::string text) { return [text](ConversionSettings& s) { s.advanced.filenameMask = text; }; };
    const auto badMask = [](const std::string& shown) {
        return "The filename mask must not leave the output folder (no \"..\" part, no \"/\" at its start):\r\n" + shown;
    };
    // The status column shows the stage at which a check failed: the input, folder, size and mask
    // checks leave "Conversion stopped", while the font and watermark picture checks leave
    // "Preparing...". The first-failing case has no input, no folder and a width of 0, and expects
    // only the input warning.
    const std::vector<Case> cases = {
        {"empty input box", "   ", "{dir}", none, noInput, stopped},
        {"not a picture", "{dir}notes.txt", "{dir}", none, noInput, stopped},
        {"a 0-byte picture", "{dir}empty.pcx", "{dir}", none, noInput, stopped},
        {"the first failing check wins", "", "", noWidth, noInput, stopped},
        {"no output folder", "{dir}small.pcx", "", noWidth,
         "The output folder's field is empty. Please, select existed output folder and try again!", stopped},
        {"a file as output folder", "{dir}small.pcx", "{dir}small.pcx", none,
         badFolder("{dir}small.pcx/"), stopped},
        {"a missing output folder", "{dir}small.pcx", " {dir}nowhere ", none,
         badFolder("{dir}nowhere/"), stopped},
        {"resize width 0", "{dir}small.pcx", "{dir}", noWidth, "Invalid resize width value!", stopped},
        {"resize height 0", "{dir}small.pcx", "{dir}", noHeight, "Invalid resize height value!", stopped},
        {"a font that cannot be loaded", "{dir}small.pcx", "{dir}",
         [](ConversionSettings& s) {
             s.watermark.doWatermark = 1;
             s.watermark.font = "Quillon No Such Face";
         },
         "Unable to load selected font for a watermark: Quillon No Such Face", preparing},
        {"no watermark picture", "{dir}small.pcx", "{dir}", stampImage(""), "Selected watermark image is invalid/empty!",
         preparing},
        {"a missing watermark picture", "{dir}small.pcx", "{dir}", stampImage("{dir}stamp.png"),
         "Unable to load selected file as a watermark image: {dir}stamp.png", preparing},
        {"a folder as watermark picture", "{dir}small.pcx", "{dir}", stampImage("{dir}"),
         "Unable to load selected file as a watermark image: {dir}", preparing},
        {"a mask that climbs out of the output folder", "{dir}small.pcx", "{dir}", mask("../../escaped_%filename%.%ext%"),
         badMask("../../escaped_%filename%.%ext%"), stopped},
        {"an absolute mask", "{dir}small.pcx", "{dir}", mask("/tmp/%filename%.%ext%"), badMask("/tmp/%filename%.%ext%"),
         stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings = defaults;
        c.change(Settings);
        // The picture path may hold "{dir}", and it can only be expanded after change has set it.
        Settings.watermark.image = WithFolder(Settings.watermark.image, folder_);
        // A refused run must not change the list of recent output folders.
        const std::string recent = Settings.file.recentOutFolders;
        SetConversionFields(WithFolder(c.input, folder_), WithFolder(c.folder, folder_));
        // The field texts are kept so the checks below can show that a refusal leaves both fields
        // as they were.
        const QString input = MainWindow.inputBox->text(), folder = MainWindow.folderBox->currentText();
        dialogs_->messages.clear();
        // The status is set to "Ready" first, so the status read afterwards is the refusal's own
        // text.
        SetStatusText("Ready");

        const ProgressEnd end = ConvertFromWindow();

        // opened false means no progress window appeared.
        EXPECT_FALSE(end.opened);
        ASSERT_EQ(dialogs_->messages.size(), 1u);
        EXPECT_EQ(dialogs_->messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(dialogs_->messages[0].title, "Warning");
        EXPECT_EQ(dialogs_->messages[0].text.toStdString(), WithFolder(c.text, folder_));
        EXPECT_EQ(StatusText().toStdString(), c.status);
        EXPECT_EQ(MainWindow.inputBox->text(), input);
        EXPECT_EQ(MainWindow.folderBox->currentText(), folder);
        // The folder box keeps one item with the typed folder, or none when it was empty, so a
        // refusal adds nothing to it.
        EXPECT_EQ(MainWindow.folderBox->count(), folder.isEmpty() ? 0 : 1);
        EXPECT_EQ(Settings.file.recentOutFolders, recent);
        EXPECT_TRUE(MainWindow.window->isEnabled());
        EXPECT_EQ(JpegCount(folder_), 0);
    }
}

TEST_F(MainWindowTest, ConvertsTheInputBoxFileIntoTheOutputFolder) {
    OpenWindow();
    const std::string input = WriteSmallPcx(folder_ + "small.pcx");
    const std::string out = folder_ + "out/";
    std::filesystem::create_directories(out);
    // Spaces around both fields are dropped; the folder gets its "/".
    SetConversionFields("  " + input + " ", " " + folder_ + "out");

    // Holding the worker after loading keeps the progress window in its converting state while the
    // callback checks it.
    HoldWorkerAt(WorkerStep::Loaded);
    const ProgressEnd end = ConvertFromWindow([&] {
        const ProgressWindowParts& p = ProgressWindow;
        // The callback returns false until the title shows the one file converting, and true once
        // it has made its checks.
        if (p.window->windowTitle() != "Converting (1/1)") return false;
        EXPECT_EQ(p.label->text(), ShownPath(input));
        // For one file the bar's maximum is 2: it stands at 1 while the file converts and reaches
        // 2 at the end, as end.barValue checks.
        EXPECT_EQ(p.bar->value(), 1);
        EXPECT_EQ(p.bar->maximum(), 2);
        EXPECT_FALSE(p.ok->isEnabled());
        p.ok->click();  // does nothing while the worker runs
        EXPECT_TRUE(p.window->isVisible());
        EXPECT_FALSE(MainWindow.window->isEnabled());
        EXPECT_EQ(StatusText(), "Converting...");
        EXPECT_EQ(p.window->size(), QSize(300, 130));
        EXPECT_TRUE(p.window->isModal());
        ReleaseWorker();
        return true;
    });

    ASSERT_TRUE(end.opened);
    EXPECT_EQ(end.title, "Conversion complete (1/1)");
    EXPECT_EQ(end.label, "Files converted: 1 of 1");
    EXPECT_EQ(end.barValue, 2);
    EXPECT_EQ(end.barMaximum, 2);
    EXPECT_EQ(end.status, "Conversion complete");
    // mainWindowEnabled is read at the end of the run, while the main window is still disabled; it
    // is enabled again only once the progress window is gone.
    EXPECT_FALSE(end.mainWindowEnabled);
    EXPECT_EQ(StatusText(), "Conversion complete");
    EXPECT_TRUE(MainWindow.window->isEnabled());
    EXPECT_EQ(ProgressWindow.window, nullptr);
    EXPECT_TRUE(ProgressWorkerEnded());

    const Bitmap written = LoadPicture(out + "small.jpg");
    ASSERT_TRUE(written);
    EXPECT_EQ(FreeImage_GetFileType((out + "small.jpg").c_str(), 0), FIF_JPEG);
    // Width 4 and height 2 are expected to come through from the input unchanged.
    EXPECT_EQ(FreeImage_GetWidth(written.get()), 4u);
    EXPECT_EQ(FreeImage_GetHeight(written.get()), 2u);
    // The recent folder list and the folder box both take the output folder with its "/".
    EXPECT_EQ(RecentOutputFolder(0), out);
    EXPECT_EQ(MainWindow.folderBox->itemText(0).toStdString(), out);
    // The input box keeps its spaces; only the value the run uses is trimmed.
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), "  " + input + " ");
}

TEST_F(MainWindowTest, TheStopQuestionPausesTheWorkerAndYesStopsAfterTheFileInHand) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        OpenWindow();
        const std::string input = WriteSmallPcx(folder_ + "small.pcx");
        // The old JPEG is removed so that the FileExists check below proves this pass wrote it.
        std::filesystem::remove(folder_ + "small.jpg");
        SetConversionFields(input, folder_);
        dialogs_->messages.clear();
        bool stillWaitingWhileAsked = false, runFlagWhileAsked = false;
        Dialogs().message = [&](MessageKind kind, const QString& title, const QString& text) {
            dialogs_->messages.push_back({kind, title, text});
            // The hold ends while the question is on the screen: the pause alone keeps the
            // worker where it is until the answer.
            ReleaseWorker();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // With 0 as its second argument, this only checks whether the worker is still at
            // Loaded at this moment.
            stillWaitingWhileAsked = WaitForWorkerAt(WorkerStep::Loaded, 0);
            runFlagWhileAsked = Progress.runFlag != 0;
            return yes;
        };

        HoldWorkerAt(WorkerStep::Loaded);
        const ProgressEnd end = ConvertFromWindow([&] {
            if (ProgressWindow.window->windowTitle() != "Converting (1/1)") return false;
            ProgressWindow.window->close();  // the close box
            EXPECT_TRUE(ProgressWindow.window->isVisible());
            return true;
        });

        ASSERT_EQ(dialogs_->messages.size(), 1u);
        EXPECT_EQ(dialogs_->messages[0].kind, MessageKind::WarningQuestion);
        EXPECT_EQ(dialogs_->messages[0].title, "Warning");
        EXPECT_EQ(dialogs_->messages[0].text, "Do you want to break the conversion?");
        EXPECT_TRUE(stillWaitingWhileAsked);
        EXPECT_TRUE(runFlagWhileAsked);
        // Yes clears runFlag and No leaves it set.
        EXPECT_EQ(Progress.runFlag != 0, !yes);
        // The file in hand is finished either way.
        EXPECT_TRUE(FileExists(folder_ + "small.jpg"));
        if (yes) {
            EXPECT_EQ(end.title, "Conversion stopped (1/1)");
            EXPECT_EQ(end.label, "Conversion stopped");
            EXPECT_EQ(end.barValue, 1);  // kept where it was
            EXPECT_EQ(end.status, "Conversion stopped");
        } else {
            EXPECT_EQ(end.title, "Conversion complete (1/1)");
            EXPECT_EQ(end.label, "Files converted: 1 of 1");
            EXPECT_EQ(end.barValue, 2);
            EXPECT_EQ(end.status, "Conversion complete");
        }
        EXPECT_TRUE(MainWindow.window->isEnabled());
        // dialogs_ is set again from RecordDialogs after the message hook was replaced by hand
        // above.
        dialogs_ = &RecordDialogs();
    }
}

TEST_F(MainWindowTest, AMissingInputFileCountsAsNotConverted) {
    OpenWindow();
    SetConversionFields(folder_ + "missing.PCX", folder_);
    // The worker is held before the input is read, so the window reaches its converting title even
    // for a file that is missing.
    HoldWorkerAt(WorkerStep::BeforeInput);
    const ProgressEnd end = ConvertFromWindow([] {
        if (ProgressWindow.window->windowTitle() != "Converting (1/1)") return false;
        ReleaseWorker();
        return true;
    });
    // A missing input gives no warning; it only counts as a file not converted.
    EXPECT_TRUE(dialogs_->messages.empty());
    EXPECT_EQ(end.label, "Files converted: 0 of 1");
    // Nothing was written, so the run is not called complete.
    EXPECT_EQ(end.title, "Conversion stopped (1/1)");
    EXPECT_EQ(end.status, "Conversion stopped");
    EXPECT_EQ(JpegCount(folder_), 0);
}

TEST_F(MainWindowTest, AFileThatCannotBeWrittenLeavesTheExistingOneAlone) {
    OpenWindow();
    const std::string input = WriteSmallPcx(folder_ + "small.pcx");
    // An older file already sits at the output name, and its content must survive the failed
    // write.
    std::ofstream(folder_ + "small.jpg") << "older picture";
    // The window run takes Output/JPG BPP as config.ini gave it; JPEG cannot hold 16 bits.
    Settings.output.jpgBpp = 16;
    SetConversionFields(input, folder_);
    const ProgressEnd end = ConvertFromWindow();
    EXPECT_EQ(end.label, "Files converted: 0 of 1");
    EXPECT_EQ(ReadFile(folder_ + "small.jpg"), "older picture");
    for (const auto& entry : std::filesystem::directory_iterator(folder_))  // no temporary file left over
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(MainWindowTest, ARunThatEndsBeforeTheFirstPollShowsTheFinalCount) {
    OpenWindow();
    SetConversionFields(WriteSmallPcx(folder_ + "small.pcx"), folder_);
    const ProgressEnd end = ConvertFromWindow([] {
        // Runs before the window's first poll: the run is over before any poll saw it.
        EXPECT_TRUE(Eventually([] { return ProgressWorkerEnded(); }));
        return true;
    });
    EXPECT_EQ(end.title, "Conversion complete (1/1)");
    EXPECT_EQ(end.label, "Files converted: 1 of 1");
    // The bar still ends at its maximum even though no poll saw the run in progress.
    EXPECT_EQ(end.barValue, 2);
}
