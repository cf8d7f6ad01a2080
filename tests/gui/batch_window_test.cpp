// Many files from the window: the queue as a table of additions, a dropped folder walked while
// the window goes on, a batch with a bad file and its result window, the clash warning, and the
// stop question with several workers.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/input_files.h"
#include "engine/worker.h"
#include "gui/commands.h"
#include "gui/field_controls.h"
#include "gui/input_queue.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "gui/result_window.h"
#include "gui_support.h"
#include "progress_support.h"
#include "settings/settings.h"
#include "support/support.h"

namespace fs = std::filesystem;

namespace {

// Collects the keys of InputFiles in the order it iterates them; the expected lists below are
// written in path order, with each path only once.
std::vector<std::string> Queued() {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : InputFiles) paths.push_back(path);
    return paths;
}

// Every file of a folder, below it, that is not a PCX input.
std::vector<std::string> WrittenFiles(const std::string& folder) {
    // Paths come back relative to folder, so folder must end with "/": with folder "/t/out/", the
    // file "/t/out/sub/good2.jpg" gives "sub/good2.jpg". config.ini is left out as well, and the
    // list is sorted so that comparisons do not depend on the walk's order.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".pcx" && entry.path().filename() != "config.ini")
            names.push_back(entry.path().string().substr(folder.size()));
    std::sort(names.begin(), names.end());
    return names;
}

class BatchWindowTest : public MainWindowTest {
protected:
    // Creates any missing parent folders under the test folder first; what WriteSmallPcx returns
    // is then used as the file's full path.
    std::string Pcx(const std::string& relative) {
        fs::create_directories(fs::path(folder_ + relative).parent_path());
        return WriteSmallPcx(folder_ + relative);
    }
};

TEST_F(BatchWindowTest, TheQueueAsATableOfAdditions) {
    // b has an upper-case extension and c sits in a sub-folder, so the cases check that both are
    // still taken; d lies outside in.
    const std::string a = Pcx("in/a.pcx"), b = Pcx("in/b.PCX"), c = Pcx("in/sub/c.pcx"), d = Pcx("other/d.pcx");
    // Next come two files that are not PCX by name, an empty PCX, a folder without files, and a
    // list file that has a comment line and a blank line.
    testing_support::WriteFile(folder_ + "in/notes.txt.bak", std::string("x"));
    testing_support::WriteFile(folder_ + "in/picture.bmp", std::string("BM"));
    { std::ofstream empty(folder_ + "in/empty.pcx"); }
    fs::create_directories(folder_ + "nothing");
    testing_support::WriteFile(folder_ + "list.txt", "# scans\nin/a.pcx\n\nother/d.pcx\n");
    const std::string in = folder_ + "in";
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> additions;  // one drop each
        std::vector<std::string> queued;
        int passedOver;
        std::string box;  // "" for the queue's summary
    };
    // The box names the shared parent of the added paths without its trailing "/": for in and
    // other/d.pcx that is folder_ minus its last character. A missing path is counted as passed
    // over, and the later drop of a still goes in.
    const Case cases[] = {
        {"one file", {{a}}, {a}, 0, a},
        {"two files", {{a, b}}, {a, b}, 0, "2 files from " + in},
        // The empty PCX file in the folder is passed over; the other files are not pictures.
        {"a folder with its sub-folder", {{in}}, {a, b, c}, 1, "3 files from " + in},
        {"a folder and a file elsewhere", {{in, d}}, {a, b, c, d}, 1, "4 files from " + folder_.substr(0, folder_.size() - 1)},
        {"added one after the other", {{a}, {d}}, {a, d}, 0, ""},
        {"the same file twice", {{a}, {a, a}}, {a}, 0, a},
        {"not PCX files", {{folder_ + "in/picture.bmp", folder_ + "in/notes.txt.bak"}}, {}, 2, ""},
        {"an empty file", {{folder_ + "in/empty.pcx"}}, {}, 1, ""},
        {"a folder without pictures", {{folder_ + "nothing"}}, {}, 0, ""},
        {"a list file", {{folder_ + "list.txt"}}, {a, d}, 0, ""},
        {"a missing path", {{folder_ + "gone.pcx"}, {a}}, {a}, 1, a},
    };
    // The window is opened anew for each case and New clears what the case left, so the cases
    // never share a queue.
    for (const Case& c : cases) {
        OpenWindow();
        for (const std::vector<std::string>& drop : c.additions) {
            DropInputFiles(drop);
            // Each drop is waited for because a folder walk goes on after DropInputFiles returns,
            // as the large-tree test shows.
            WaitForQueueWalk();
        }
        EXPECT_EQ(Queued(), c.queued) << c.what;
        EXPECT_EQ(static_cast<int>(QueuePassedOver().size()), c.passedOver) << c.what;
        // An empty box in a case means the expected text is whatever QueueSummary gives for the
        // current queue, so the test does not pin that wording.
        EXPECT_EQ(MainWindow.inputBox->text().toStdString(), c.box.empty() ? QueueSummary().toStdString() : c.box) << c.what;
        // New empties it.
        DispatchCommand(kCommandNew);
        EXPECT_TRUE(InputFiles.empty()) << c.what;
        EXPECT_TRUE(QueuePassedOver().empty()) << c.what;
        EXPECT_EQ(MainWindow.inputBox->text(), "") << c.what;
    }
}

TEST_F(BatchWindowTest, TheOpenDialogAddsSeveralFilesAndATypedPathReplacesTheQueue) {
    const std::string a = Pcx("a.pcx"), b = Pcx("b.pcx"), c = Pcx("c.pcx");
    OpenWindow();
    // One dialog answer holding two paths split by a newline stands for a selection of several
    // files.
    dialogs_->files.push_back(QString::fromStdString(a + "\n" + b));
    EXPECT_TRUE(SelectInputFile());
    EXPECT_EQ(dialogs_->fileTitles.back(), "Select Input Files");
    dialogs_->files.push_back(QString::fromStdString(c));
    EXPECT_TRUE(SelectInputFile());
    // While the box still shows the queue, the second selection adds to the first instead of
    // replacing it.
    EXPECT_EQ(Queued(), (std::vector<std::string>{a, b, c}));
    EXPECT_TRUE(InputBoxShowsQueue());
    // A path typed over the summary is what the next addition starts from.
    MainWindow.inputBox->setText(QString::fromStdString(b));
    EXPECT_FALSE(InputBoxShowsQueue());
    dialogs_->files.push_back(QString::fromStdString(a));
    EXPECT_TRUE(SelectInputFile());
    // The typed path b becomes the queue the addition starts from, and a is added to it, so c is
    // gone.
    EXPECT_EQ(Queued(), (std::vector<std::string>{a, b}));
}

TEST_F(BatchWindowTest, ADroppedFolderFillsInWhileTheWindowGoesOn) {
    // A tree of 3000 files, 30 folders.
    for (int f = 0; f < 30; ++f) {
        const std::string sub = folder_ + "tree/f" + std::to_string(f) + "/";
        fs::create_directories(sub);
        // Each file is 130 bytes of 'x' and no real picture, yet the test expects all 3000 of them
        // to be queued.
        for (int i = 0; i < 100; ++i) testing_support::WriteFile(sub + std::to_string(i) + ".pcx", std::string(130, 'x'));
    }
    OpenWindow();
    // A zero-interval timer counts turns of the event loop; a count above zero after the wait
    // shows the loop kept running during the walk.
    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start();
    DropInputFiles({folder_ + "tree"});
    // The drop returns at once: the walk goes on by itself and the status bar counts.
    EXPECT_TRUE(QueueWalkRunning());
    EXPECT_TRUE(StatusText().startsWith("Importing...")) << StatusText().toStdString();
    WaitForQueueWalk();
    EXPECT_GT(ticks, 0) << "events were processed while the folder was walked";
    EXPECT_EQ(InputFiles.size(), 3000u);
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), "3000 files from " + folder_ + "tree");
    EXPECT_EQ(StatusText(), "Import complete, new files added: 3000");
    // The folder box is expected to take the dropped folder, with a "/" added, as the output
    // folder.
    EXPECT_EQ(MainWindow.folderBox->currentText().toStdString(), folder_ + "tree/");
}

TEST_F(BatchWindowTest, ABadFileEndsInTheResultWindowWithItsReason) {
    const std::string good1 = Pcx("in/good1.pcx"), good2 = Pcx("in/sub/good2.pcx");
    // 200 bytes of 'x' named .pcx are queued like the good files, but converting them fails.
    testing_support::WriteFile(folder_ + "in/bad.pcx", std::string(200, 'x'));
    OpenWindow();
    DropInputFiles({folder_ + "in"});
    WaitForQueueWalk();
    fs::create_directories(folder_ + "out");
    // The folder box is left with a single entry so that the run writes into out.
    MainWindow.folderBox->clear();
    MainWindow.folderBox->addItem(QString::fromStdString(folder_ + "out"));
    const ProgressEnd end = ConvertFromWindow();
    // The bad file counts in the total, which gives 2 of 3.
    EXPECT_EQ(end.label, "Files converted: 2 of 3");
    // Keep Subfolders (on by default) puts the sub-folder's file in the same sub-folder.
    EXPECT_EQ(WrittenFiles(folder_ + "out/"), (std::vector<std::string>{"good1.jpg", "sub/good2.jpg"}));
    ResultWindowParts& r = ResultWindow;
    ASSERT_NE(r.window, nullptr);
    EXPECT_EQ(r.summary->text(), "Converted: 2 of 3. Failed: 1, skipped: 0.");
    const std::string details = r.details->toPlainText().toStdString();
    // rfind at position 0 is a starts-with test: the line must begin with the bad file's path and
    // "failed: ", and the reason after it is not pinned.
    EXPECT_EQ(details.rfind(folder_ + "in/bad.pcx: failed: ", 0), 0u) << details;
    EXPECT_EQ(details.find('\n'), std::string::npos) << "one line for the one file";
    EXPECT_TRUE(r.details->isReadOnly());
    EXPECT_TRUE(r.details->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    r.openFolder->click();
    // Open Folder asks to open the output folder, with its "/" added.
    EXPECT_EQ(dialogs_->opened, QStringList({QString::fromStdString(folder_ + "out/")}));
    r.close->click();
    EXPECT_EQ(ResultWindow.window, nullptr);
}

TEST_F(BatchWindowTest, AllConvertedOpensNoResultWindow) {
    Pcx("in/a.pcx");
    Pcx("in/b.pcx");
    OpenWindow();
    DropInputFiles({folder_ + "in"});
    WaitForQueueWalk();
    const ProgressEnd end = ConvertFromWindow();
    EXPECT_EQ(end.label, "Files converted: 2 of 2");
    EXPECT_EQ(ResultWindow.window, nullptr);
    // No folder is typed here, so the folder box holds the dropped folder and the JPEG files land
    // next to their inputs.
    EXPECT_EQ(WrittenFiles(folder_ + "in/"), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(BatchWindowTest, TwoInputsForOneOutputAreAWarningAndNothingIsWritten) {
    Pcx("in/one/x.pcx");
    Pcx("in/two/x.pcx");
    Settings.advanced.keepSubfolders = 0;  // both would become out/x.jpg
    OpenWindow();
    DropInputFiles({folder_ + "in"});
    WaitForQueueWalk();
    fs::create_directories(folder_ + "out");
    MainWindow.folderBox->clear();
    MainWindow.folderBox->addItem(QString::fromStdString(folder_ + "out"));
    // Convert is sent directly rather than through ConvertFromWindow because the clash stops the
    // run before any progress window opens.
    DispatchCommand(kCommandConvert);
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_EQ(dialogs_->messages[0].kind, MessageKind::Warning);
    const std::string text = dialogs_->messages[0].text.toStdString();
    EXPECT_NE(text.find(folder_ + "in/one/x.pcx"), std::string::npos) << text;
    EXPECT_NE(text.find(folder_ + "in/two/x.pcx"), std::string::npos) << text;
    EXPECT_TRUE(WrittenFiles(folder_ + "out/").empty());
    EXPECT_EQ(ProgressWindow.window, nullptr);
    EXPECT_EQ(ResultWindow.window, nullptr);
    EXPECT_EQ(StatusText(), "Conversion stopped");
    EXPECT_TRUE(MainWindow.window->isEnabled());
}

TEST_F(BatchWindowTest, TheStopQuestionHoldsEveryWorker_YesLeavesNoPartialFile) {
    // One pass answers Yes and one answers No; the input folder is rebuilt each time so every pass
    // starts from 8 fresh files.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        fs::remove_all(folder_ + "in");
        for (int i = 0; i < 8; ++i) Pcx("in/p" + std::to_string(i) + ".pcx");
        OpenWindow();
        DropInputFiles({folder_ + "in"});
        WaitForQueueWalk();
        dialogs_->answers.push_back(yes);
        // The start values -1 and -2 differ, so the equality check fails if the question was never
        // asked.
        int doneWhileAsked = -1, doneAfterAWhile = -2;
        // Replaces the message hook with one that records the question, then samples the done
        // count twice, 200 ms apart, while the question is open.
        Dialogs().message = [&](MessageKind kind, const QString& title, const QString& text) {
            dialogs_->messages.push_back({kind, title, text});
            ReleaseWorker();  // the pause alone holds the workers now
            // A file already past its last checkpoint is finished; then nothing moves.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            doneWhileAsked = Progress.doneCount.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            doneAfterAWhile = Progress.doneCount.load();
            return yes;
        };
        // Holding one worker once its file is loaded keeps the run going until the callback closes
        // the window.
        HoldWorkerAt(WorkerStep::Loaded);
        const ProgressEnd end = ConvertFromWindow([&] {
            // A worker is held; the others wait at their next checkpoint.
            if (!ProgressWindow.window->windowTitle().startsWith("Converting (")) return false;
            ProgressWindow.window->close();
            return true;
        });
        // dialogs_ is set again from RecordDialogs after the message hook was replaced by hand
        // above.
        dialogs_ = &RecordDialogs();
        EXPECT_EQ(doneWhileAsked, doneAfterAWhile) << "no file finished while the question was open";
        // Only whole JPEG files are left: those in hand were finished or never started.
        const std::vector<std::string> written = WrittenFiles(folder_ + "in/");
        for (const std::string& name : written) {
            EXPECT_EQ(fs::path(name).extension(), ".jpg") << name;
            // Each JPEG left must also load as a picture, so none of them is cut short.
            EXPECT_TRUE(testing_support::LoadPicture(folder_ + "in/" + name)) << name;
        }
        if (yes) {
            EXPECT_LT(written.size(), 8u) << doneWhileAsked << " " << end.title.toStdString();
            // Yes lets the files in hand finish (one a worker) and starts no other.
            const std::size_t workers = std::max(1u, std::thread::hardware_concurrency());
            EXPECT_LE(written.size(), static_cast<std::size_t>(doneWhileAsked) + workers) << end.title.toStdString();
            EXPECT_EQ(end.status, "Conversion stopped");
        } else {
            EXPECT_EQ(written.size(), 8u);
            EXPECT_EQ(end.label, "Files converted: 8 of 8");
        }
        // The result window is closed between passes so the next pass starts without one.
        CloseResultWindow();
    }
}

}  // namespace
