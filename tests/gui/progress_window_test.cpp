// Window 3 on its own: shortening a long path, the close box and Escape, and leaving the window
// while the worker still runs.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "engine/input_files.h"
#include "engine/job.h"
#include "engine/output_depth.h"
#include "engine/worker.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "gui_support.h"
#include "progress_support.h"
#include "support/support.h"

using testing_support::FileExists;

namespace {
// What StartConversion has done by the time the window opens.
void PrepareRun(const std::string& input, const std::string& folder) {
    ASSERT_TRUE(AddInputFile(input));
    Job.currentOutputFolder = folder;
    Job.outputExtension = "jpg";
    PrepareOutput();
}
}  // namespace

TEST(ShortenMiddle, KeepsBothEndsOfALongText) {
    const QString forty = "/home/someone/pictures/holiday/beach.pcx";
    ASSERT_EQ(forty.size(), 40);
    const QString longer = forty + "x";
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        QString text;
        int n;
        QString expected;
    };
    const Case cases[] = {
        {"", 40, ""},
        {"", 0, ""},
        {forty, 40, forty},                                            // at the limit
        {longer, 40, "/home/someone/pict...holiday/beach.pcxx"},      // one over: 18, "...", 18
        {longer, 41, longer},
        {"/a/very/long/folder/name/with/many/parts/picture.pcx", 40, "/a/very/long/folde.../parts/picture.pcx"},
        {"abcdefgh", 7, "ab...gh"},                                    // k = (7 - 3) / 2 = 2
        {"abcdefgh", 3, "..."},
        {"abcdefgh", 0, "..."},
        {smile.repeated(6), 5, smile + "..." + smile},                 // characters, not code units
        {smile.repeated(5), 5, smile.repeated(5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenMiddle(c.text, c.n).toStdString(), c.expected.toStdString()) << c.text.toStdString() << " " << c.n;
}

TEST_F(MainWindowTest, TheProgressWindowIsModalAndNamedAndShowsTheRunningFile) {
    OpenWindow();
    PrepareRun(WriteSmallPcx(folder_ + "small.pcx"), folder_);
    HoldWorkerAt(WorkerStep::BeforeInput);
    OpenProgressWindow();
    const ProgressWindowParts& p = ProgressWindow;
    ASSERT_TRUE(p.window);
    EXPECT_EQ(p.window->windowTitle(), "Converting");
    EXPECT_EQ(p.window->size(), QSize(300, 110));
    EXPECT_EQ(p.window->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(p.window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(p.window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(p.label->text(), "");
    EXPECT_EQ(p.bar->minimum(), 0);
    EXPECT_EQ(p.bar->maximum(), 2);
    EXPECT_EQ(p.ok->text(), "OK");
    EXPECT_TRUE(p.ok->isDefault());
    EXPECT_FALSE(p.ok->isEnabled());
    EXPECT_EQ(p.bar->accessibleName(), "Converting");
    EXPECT_FALSE(MainWindow.window->isEnabled());
    EXPECT_GT(p.charWidth, 0);
    EXPECT_EQ(p.charsPerLine, 280 / p.charWidth);

    ASSERT_TRUE(WaitForWorkerAt(WorkerStep::BeforeInput, 10000));
    PollProgress();
    EXPECT_EQ(p.window->windowTitle(), "Converting (1/1)");
    EXPECT_EQ(p.label->accessibleName(), p.label->text());
    EXPECT_EQ(p.window->accessibleName(), "Converting (1/1)");
    ReleaseWorker();
    ASSERT_TRUE(Eventually([] { return ProgressWorkerEnded(); }));
    PollProgress();
    EXPECT_TRUE(p.ok->isEnabled());
    CloseProgressWindow();
    EXPECT_TRUE(MainWindow.window->isEnabled());
    EXPECT_EQ(ProgressWindow.window, nullptr);
}

TEST_F(MainWindowTest, EscapeAsksLikeTheCloseBoxAndAfterTheEndTheCloseBoxDismisses) {
    OpenWindow();
    PrepareRun(WriteSmallPcx(folder_ + "small.pcx"), folder_);
    HoldWorkerAt(WorkerStep::Transformed);
    OpenProgressWindow();
    ASSERT_TRUE(WaitForWorkerAt(WorkerStep::Transformed, 10000));
    dialogs_->answers = {false};
    QTest::keyClick(ProgressWindow.window, Qt::Key_Escape);
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_EQ(dialogs_->messages[0].text, "Do you want to break the conversion?");
    EXPECT_TRUE(ProgressWindow.window->isVisible());
    EXPECT_FALSE(ProgressWindow.quit);

    ReleaseWorker();
    ASSERT_TRUE(Eventually([] { return ProgressWorkerEnded(); }));
    ProgressWindow.window->close();  // shows the result that no poll has shown yet, then ends
    EXPECT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_TRUE(ProgressWindow.quit);
    EXPECT_EQ(ProgressWindow.label->text(), "Files converted: 1 of 1");
    EXPECT_EQ(StatusText(), "Conversion complete");
    CloseProgressWindow();
}

TEST_F(MainWindowTest, AnEndingApplicationStopsTheRunAndLeavesNoThreadBehind) {
    OpenWindow();
    SetConversionFields(WriteSmallPcx(folder_ + "small.pcx"), folder_);
    HoldWorkerAt(WorkerStep::Loaded);
    bool exited = false;
    const ProgressEnd end = ConvertFromWindow([&] {
        if (!exited) {
            if (ProgressWindow.window->windowTitle() != "Converting (1/1)") return false;
            QApplication::exit(0);  // as the main loop's Exit does
            exited = true;
            return false;
        }
        // The window keeps handling events while it waits for the worker it asked to stop.
        if (Progress.runFlag != 0) return false;
        ReleaseWorker();
        return true;
    });
    // The window went away by itself once the worker had ended; OK was never needed.
    EXPECT_TRUE(end.opened);
    EXPECT_TRUE(end.title.isEmpty());
    EXPECT_EQ(ProgressWindow.window, nullptr);
    EXPECT_TRUE(ProgressWorkerEnded());
    EXPECT_EQ(StatusText(), "Conversion stopped");
    EXPECT_TRUE(FileExists(folder_ + "small.jpg"));  // the file in hand was finished
    EXPECT_TRUE(MainWindow.window->isEnabled());

    // The quit request stays with the application until a main loop has ended; end one, so that
    // the next test's loops run.
    QTimer::singleShot(0, [] { QApplication::exit(0); });
    QApplication::exec();
}
