// Window 3 on its own: shortening a long path, the close box and Escape, and leaving the window
// while the worker still runs.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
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

namespace {
// The width the label's text takes when drawn with room to spare: up to its last inked column.
int DrawnTextWidth(const QLabel& label) {
    QLabel probe(label.text());
    probe.setFont(label.font());
    probe.resize(4000, label.height());
    const QImage picture = probe.grab().toImage();
    const QRgb background = picture.pixel(picture.width() - 1, 0);
    for (int x = picture.width() - 1; x >= 0; --x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) != background) return x + 1;
    return 0;
}
}  // namespace

TEST_F(MainWindowTest, ALongPathIsShortenedToTheDrawnWidthOfTheLabel) {
    const QFont standard = QApplication::font();
    QFont large = standard;
    large.setPixelSize(22);
    const char* names[] = {
        "a-rather-long-picture-file-with-a-long-name.pcx",
        "WWWWWWWWWWMMMMMMMMMMWWWWWWWWWWMMMMMMMMMMWWWWW.pcx",
        "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii.pcx",
        "\xC3\xBC\xC3\x9F\xC3\xA9-\xD0\x96\xCF\x89-Quillon-\xC3\x98\xC3\x86-Wellenbrecher-Gemaelde-\xD0\x96.pcx",
    };
    for (const QFont& font : {standard, large}) {
        QApplication::setFont(font);
        OpenWindow();
        for (const char* name : names) {
            SCOPED_TRACE(std::to_string(font.pixelSize()) + " px, " + name);
            InputFiles.clear();
            const std::string path = WriteSmallPcx(folder_ + name);
            PrepareRun(path, folder_);
            HoldWorkerAt(WorkerStep::BeforeInput);
            OpenProgressWindow();
            const ProgressWindowParts& p = ProgressWindow;
            ASSERT_TRUE(WaitForWorkerAt(WorkerStep::BeforeInput, 10000));
            PollProgress();
            const QString shown = p.label->text();
            EXPECT_EQ(p.label->font().pixelSize(), font.pixelSize());
            EXPECT_TRUE(shown.contains("...")) << shown.toStdString();
            EXPECT_TRUE(shown.startsWith(QString::fromStdString(folder_.substr(0, 4))));
            EXPECT_TRUE(shown.endsWith(".pcx")) << shown.toStdString();
            const int drawn = DrawnTextWidth(*p.label);
            EXPECT_LE(drawn, p.label->width()) << shown.toStdString();
            // Shortened no more than it has to be.
            EXPECT_GT(drawn, p.label->width() * 3 / 4) << shown.toStdString();
            ReleaseWorker();
            ASSERT_TRUE(Eventually([] { return ProgressWorkerEnded(); }));
            PollProgress();
            CloseProgressWindow();
        }
    }
    QApplication::setFont(standard);
}

// The stop question is a warning, as the other conversion messages are: the real message box
// shows the warning icon with Yes and No.
TEST_F(MainWindowTest, TheStopQuestionShowsTheWarningIcon) {
    RestoreDialogHooks();
    OpenWindow();
    struct Seen {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text;
        QMessageBox::StandardButtons buttons;
    } seen;
    QTimer::singleShot(0, [&seen] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                seen = {box->icon(), box->windowTitle(), box->text(), box->standardButtons()};
                box->button(QMessageBox::No)->click();
            }
    });
    EXPECT_FALSE(AskBreakConversion());
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.title, "Warning");
    EXPECT_EQ(seen.text, "Do you want to break the conversion?");
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_F(MainWindowTest, TheProgressWindowIsModalAndNamedAndShowsTheRunningFile) {
    OpenWindow();
    PrepareRun(WriteSmallPcx(folder_ + "small.pcx"), folder_);
    HoldWorkerAt(WorkerStep::BeforeInput);
    OpenProgressWindow();
    const ProgressWindowParts& p = ProgressWindow;
    ASSERT_TRUE(p.window);
    EXPECT_EQ(p.window->windowTitle(), "Converting");
    EXPECT_EQ(p.window->size(), QSize(300, 130));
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

// The rate line while a run goes on: the count alone until half a second has passed and a file is
// done, then files per second, and the time left while files remain.
TEST(RateText, CountThenRateThenTimeLeft) {
    ResetWindowModeState();
    struct Case {
        int done, total;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 24, 0.0, "Files converted: 0 of 24"},
        {0, 24, 5.0, "Files converted: 0 of 24"},
        {3, 24, 0.4, "Files converted: 3 of 24"},
        {6, 24, 3.0, "Files converted: 6 of 24 \u00b7 2.0 files/s \u00b7 0:09 left"},
        {1, 400, 2.0, "Files converted: 1 of 400 \u00b7 0.5 files/s \u00b7 13:18 left"},
        {1, 10000, 1.0, "Files converted: 1 of 10000 \u00b7 1.0 files/s \u00b7 2:46:39 left"},
        {24, 24, 4.0, "Files converted: 24 of 24 \u00b7 6.0 files/s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RateText(c.done, c.total, c.seconds).toStdString(), c.text) << c.done << " " << c.seconds;
}
