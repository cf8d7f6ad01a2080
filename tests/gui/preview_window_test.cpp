// The preview window: opening beside the main window and keeping its frame, the picture and the
// information line, a reason instead of a picture, a change that cancels a computation in flight,
// stepping through the queue, before/after and 1:1, following the preferences window, and what
// screen readers find.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>

#include <chrono>
#include <thread>

#include "engine/input_files.h"
#include "engine/job.h"
#include "gui/commands.h"
#include "gui/images.h"
#include "gui/main_window.h"
#include "gui/preferences_window.h"
#include "gui/preview_window.h"
#include "gui/preview_work.h"
#include "preferences_support.h"
#include "settings/configuration.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "support/support.h"

namespace {

// Processes events until the condition holds (at most the given time).
template <typename Condition>
bool EventuallyTrue(Condition condition, int milliseconds = 10000) {
    // The deadline is fixed before the first check, so a condition that already holds returns true
    // at once, without processing any events.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Processing events is what lets the preview work's results reach the window and change
        // delivered, busy and the picture. Without it, a condition that watches the GUI would
        // never change. The short sleep keeps the loop from spinning.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// True for a picture of grey pixels only (a test card is coloured).
bool IsGrey(const QImage& image) {
    // A null image counts as not grey, so a window that has no picture yet never passes a
    // greyscale check.
    if (image.isNull()) return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only neighbouring channels are compared, each within 2. For example, (100, 102, 104)
            // passes although red and blue differ by 4, while (100, 103, 100) fails.
            if (std::abs(qRed(pixel) - qGreen(pixel)) > 2 || std::abs(qGreen(pixel) - qBlue(pixel)) > 2) return false;
        }
    return true;
}

class PreviewWindowTest : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        Settings.output.jpgQuality = 90;
    }
    void TearDown() override {
        // Held work is released before the window closes, so a computation that a test stopped
        // with HoldPreviewWorkAt can finish rather than stay blocked. Following is then cleared,
        // as after the preferences window.
        ReleasePreviewWork();
        ClosePreviewWindow();
        PreviewFollow(nullptr);  // as the preferences window does when it closes
        PreferencesTest::TearDown();
    }
    // Opens the main window with the file in its input box, then the preview, and waits for the
    // first picture.
    void OpenPreviewOf(const std::string& path) {
        // A main window that the test already opened is reused, so the queue or settings it
        // prepared stay in place.
        if (!MainWindow.window) OpenWindow();
        MainWindow.inputBox->setText(QString::fromStdString(path));
        // ASSERT_TRUE only returns from this helper, so a test that calls it carries on after a
        // timeout unless it checks for fatal failures itself.
        DispatchCommand(kCommandPreview);
        ASSERT_TRUE(WaitForPictures(1));
    }
    static bool WaitForPictures(int count) {
        // delivered counts the pictures shown since the window opened. Callers pass the previous
        // count plus one to wait for the next picture, not merely any picture.
        return EventuallyTrue([count] { return PreviewWindow.window && PreviewWindow.delivered >= count; });
    }
    std::string Picture(const std::string& name, int width, int height) {
        // The coloured test card is written as PCX under the fixture's folder, and the full path
        // is returned for the input box.
        testing_support::WriteFile(folder_ + name, testing_support::EncodePcx(testing_support::MakeTestCard(width, height)));
        return folder_ + name;
    }
};

TEST_F(PreviewWindowTest, OpensBesideTheMainWindowAndKeepsItsFrameInTheConfiguration) {
    OpenPreviewOf(Picture("card.pcx", 64, 40));
    QWidget* window = PreviewWindow.window;
    EXPECT_TRUE(window->isVisible());
    // Beside the main window, at its top, as far right as the screen lets it be.
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().x();
    // The side placement is only checked when the screen has room for the preview plus 10 pixels
    // right of the main window. On a narrow screen only the containment check above applies.
    if (area.right() - MainWindow.window->frameGeometry().right() > window->frameGeometry().width() + 10) {
        EXPECT_GT(window->frameGeometry().left(), MainWindow.window->frameGeometry().right());
    }
    EXPECT_LT(window->minimumWidth(), window->maximumWidth());  // resizable

    // setGeometry sets the inner area, while pos() reports the frame's corner. The position is
    // read back rather than assumed to be 120, 140, and that read-back value must survive the
    // round trip.
    window->setGeometry(120, 140, 500, 400);
    const QPoint at = window->pos();
    ClosePreviewWindow();
    EXPECT_EQ(PreviewWindow.window, nullptr);
    // The configuration is written when the main window closes, not when the preview does, so the
    // group can only be found after this.
    CloseMainWindow();  // saves config.ini
    IniDocument document;
    ASSERT_TRUE(ReadIniFile(ConfigurationPath, document));
    const IniGroup* group = FindIniGroup(document, "Preview Window");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(FindIniEntry(*group, "Width")->value, "500");
    EXPECT_EQ(FindIniEntry(*group, "X")->value, std::to_string(at.x()));

    // Clearing the stored frame first proves that the width and height come back from the file,
    // not from memory.
    Settings.previewWindow = {};
    LoadConfiguration();
    EXPECT_EQ(Settings.previewWindow.width, 500);
    EXPECT_EQ(Settings.previewWindow.height, 400);
    OpenPreviewOf(folder_ + "card.pcx");
    EXPECT_EQ(PreviewWindow.window->pos(), at);
    EXPECT_EQ(PreviewWindow.window->size(), QSize(500, 400));
}

TEST_F(PreviewWindowTest, AConfigurationWithoutThePreviewKeepsItsGroupsAsTheyWere) {
    // In this test no preview was opened, so saving must not add an empty "Preview Window" group.
    SaveConfiguration();
    IniDocument document;
    ASSERT_TRUE(ReadIniFile(ConfigurationPath, document));
    EXPECT_EQ(FindIniGroup(document, "Preview Window"), nullptr);
}

TEST_F(PreviewWindowTest, ShowsTheOutputAndTheInformationLine) {
    // %width% is the output's width. After the 90-degree rotation the 64 x 40 card becomes 40 x
    // 64, so the name expected below is card_40.jpg.
    Settings.advanced.filenameMask = "%filename%_%width%.%ext%";
    Settings.transform.doImageRotation = 1;
    Settings.transform.imageRotation = 90;
    OpenPreviewOf(Picture("card.pcx", 64, 40));
    EXPECT_EQ(PreviewWindow.after.size(), QSize(40, 64));
    const QString info = PreviewInfoText();
    EXPECT_TRUE(info.contains("64 x 40, 24 bits")) << info.toStdString();
    EXPECT_TRUE(info.contains("40 x 64, 24 bits")) << info.toStdString();
    EXPECT_TRUE(info.contains("card_40.jpg")) << info.toStdString();
    EXPECT_TRUE(info.contains(" bytes")) << info.toStdString();
}

TEST_F(PreviewWindowTest, AFileThatCannotBeReadShowsTheReasonAndNoBox) {
    // 200 bytes of 'x' are not a valid PCX. The reason must appear on the information line, and no
    // message box may be shown, as the dialogs_ checks confirm.
    testing_support::WriteFile(folder_ + "broken.pcx", std::string(200, 'x'));
    OpenPreviewOf(folder_ + "broken.pcx");
    EXPECT_TRUE(PreviewWindow.after.isNull());
    EXPECT_EQ(PreviewInfoText(), "The file is not a PCX picture this program can read.");
    EXPECT_TRUE(dialogs_->messages.empty());
    // A missing file gives its own reason once the input box changes.
    MainWindow.inputBox->setText(QString::fromStdString(folder_ + "missing.pcx"));
    ASSERT_TRUE(WaitForPictures(2));
    EXPECT_TRUE(PreviewInfoText().startsWith("The file cannot be opened")) << PreviewInfoText().toStdString();
    EXPECT_TRUE(dialogs_->messages.empty());
}

TEST_F(PreviewWindowTest, ANewerChangeCancelsTheComputationInFlight) {
    const std::string path = Picture("card.pcx", 64, 40);
    OpenWindow();
    MainWindow.inputBox->setText(QString::fromStdString(path));
    // Holding the work at Transformed keeps the first, unrotated computation in flight, so the
    // settings change below arrives while it runs.
    HoldPreviewWorkAt(WorkerStep::Transformed);
    DispatchCommand(kCommandPreview);
    ASSERT_TRUE(WaitForPreviewWorkAt(WorkerStep::Transformed, 10000));
    // The first computation (no rotation) waits in flight; the settings change meanwhile.
    ConversionSettings rotated = Settings;
    rotated.transform.doImageRotation = 1;
    rotated.transform.imageRotation = 90;
    // Following a changed copy starts a newer request. waitingFor moving away from the held
    // request's number shows that the held one is no longer wanted.
    PreviewFollow(&rotated);
    const std::uint64_t first = PreviewWindow.waitingFor;
    ASSERT_TRUE(EventuallyTrue([first] { return PreviewWindow.waitingFor != first; }));
    // The window keeps answering while the work is held, and says it is working.
    EXPECT_TRUE(PreviewWorkBusy());
    EXPECT_TRUE(EventuallyTrue([] { return PreviewWindow.busy->isVisible(); }));
    ReleasePreviewWork();
    ASSERT_TRUE(WaitForPictures(1));
    EXPECT_FALSE(PreviewWindow.busy->isVisible());
    // The wait gives a late result from the cancelled request time to arrive. The count staying at
    // 1, with the rotated 40 x 64 size, shows that it was dropped.
    QTest::qWait(100);
    EXPECT_EQ(PreviewWindow.delivered, 1);  // the cancelled one was never shown
    EXPECT_EQ(PreviewWindow.after.size(), QSize(40, 64));
}

TEST_F(PreviewWindowTest, StepsThroughTheQueueWithTheKeysAndButtons) {
    const std::string a = Picture("a.pcx", 10, 8), b = Picture("b.pcx", 20, 8), c = Picture("c.pcx", 30, 8);
    OpenWindow();
    InputFiles.clear();
    // Setting added marks each path as queued. With the input box empty, the preview steps through
    // these three in order.
    for (const std::string& path : {a, b, c}) InputFiles[path].added = 1;
    OpenPreviewOf("");  // an empty input box: the queue alone
    EXPECT_EQ(PreviewWindow.after.width(), 10);
    EXPECT_TRUE(PreviewInfoText().startsWith("File 1 of 3"));
    EXPECT_FALSE(PreviewWindow.previous->isEnabled());

    const struct {
        int key;
        int width;
    } steps[] = {{Qt::Key_PageDown, 20}, {Qt::Key_Right, 30}, {Qt::Key_PageDown, 30}, {Qt::Key_Left, 20}, {Qt::Key_PageUp, 10}};
    for (const auto& step : steps) {
        const int before = PreviewWindow.delivered;
        QTest::keyClick(PreviewWindow.window, static_cast<Qt::Key>(step.key));
        // A key that leaves the same file on show brings no new picture, so waiting then would
        // only time out. The test waits only when the width must change.
        if (step.width != PreviewWindow.after.width()) {
            ASSERT_TRUE(WaitForPictures(before + 1));
        }
        EXPECT_EQ(PreviewWindow.after.width(), step.width) << "key " << step.key;
    }
    // The last step returned to the first file (width 10), so Next brings the second file, 20
    // wide.
    QTest::mouseClick(PreviewWindow.next, Qt::LeftButton);
    ASSERT_TRUE(EventuallyTrue([] { return PreviewWindow.after.width() == 20; }));
    EXPECT_TRUE(PreviewInfoText().startsWith("File 2 of 3"));
}

TEST_F(PreviewWindowTest, WithOneFileRememberedTheInputBoxAloneCounts) {
    const std::string old = Picture("old.pcx", 10, 8), box = Picture("new.pcx", 20, 8);
    OpenWindow();
    InputFiles.clear();
    // The single remembered file differs from the box, so the box's file is the only one
    // previewed, and the line has no "File n of m" prefix.
    InputFiles[old].added = 1;  // the last file added, replaced in the box since
    OpenPreviewOf(box);
    EXPECT_EQ(PreviewWindow.files, std::vector<std::string>{box});
    EXPECT_EQ(PreviewWindow.after.width(), 20);
    EXPECT_FALSE(PreviewInfoText().startsWith("File "));
}

TEST_F(PreviewWindowTest, SwitchesToTheInputAndToActualSize) {
    Settings.transform.doImageRotation = 1;
    Settings.transform.imageRotation = 90;
    OpenPreviewOf(Picture("card.pcx", 64, 40));
    const int shown = PreviewWindow.delivered;
    QTest::keyClick(PreviewWindow.window, Qt::Key_B);
    // The input picture only comes with a new delivery, so the switch to the input is checked
    // after waiting for it. Switching back with the button is immediate.
    ASSERT_TRUE(WaitForPictures(shown + 1));  // the input comes with the next picture
    EXPECT_TRUE(PreviewWindow.showBefore);
    EXPECT_TRUE(PreviewWindow.beforeButton->isChecked());
    EXPECT_EQ(PreviewWindow.before.size(), QSize(64, 40));
    EXPECT_TRUE(PreviewInfoText().startsWith("Showing the input"));
    QTest::mouseClick(PreviewWindow.beforeButton, Qt::LeftButton);
    EXPECT_FALSE(PreviewWindow.showBefore);
    EXPECT_FALSE(PreviewInfoText().startsWith("Showing the input"));

    EXPECT_FALSE(PreviewWindow.actual);
    // A double click switches to 1:1. The scroll area stops resizing the picture, so the picture
    // takes the output's own 40 x 64 size.
    QTest::mouseDClick(PreviewWindow.picture, Qt::LeftButton);
    EXPECT_TRUE(PreviewWindow.actual);
    EXPECT_FALSE(PreviewWindow.scroll->widgetResizable());
    EXPECT_EQ(PreviewWindow.picture->size(), QSize(40, 64));
    QTest::keyClick(PreviewWindow.window, Qt::Key_1);
    EXPECT_TRUE(EventuallyTrue([] { return !PreviewWindow.actual; }));
    EXPECT_TRUE(PreviewWindow.scroll->widgetResizable());
}

TEST_F(PreviewWindowTest, AFittedPictureIsDecodedReducedAndOneToOneWhole) {
    OpenWindow();
    MainWindow.inputBox->setText(QString::fromStdString(Picture("big.pcx", 1600, 1000)));
    DispatchCommand(kCommandPreview);
    // The window is made small before the first picture arrives, so the picture is fitted to 400 x
    // 300. A resize can ask for one more render, which the extra waits below let finish.
    PreviewWindow.window->resize(400, 300);
    ASSERT_TRUE(WaitForPictures(1));
    ASSERT_TRUE(EventuallyTrue([] { return !PreviewWindow.busy->isVisible() && !PreviewWorkBusy(); }));
    QTest::qWait(100);  // a render for the new size, when one was asked for
    ASSERT_TRUE(EventuallyTrue([] { return !PreviewWorkBusy(); }));
    QApplication::processEvents();
    // The fitted picture is decoded reduced, while outputSize still records the full 1600 x 1000
    // result. Key 1 then asks for a full-size computation, which brings a new delivery.
    EXPECT_LT(PreviewWindow.after.width(), 1600);
    EXPECT_EQ(PreviewWindow.outputSize, QSize(1600, 1000));
    const int shown = PreviewWindow.delivered;
    QTest::keyClick(PreviewWindow.window, Qt::Key_1);
    ASSERT_TRUE(WaitForPictures(shown + 1));
    EXPECT_EQ(PreviewWindow.after.size(), QSize(1600, 1000));
    EXPECT_EQ(PreviewWindow.picture->size(), QSize(1600, 1000));
}

TEST_F(PreviewWindowTest, FollowsThePreferencesWindowUntilCancel) {
    OpenPreviewOf(Picture("card.pcx", 64, 40));
    const auto grey = [] { return IsGrey(PreviewWindow.after); };
    EXPECT_FALSE(grey());
    OpenPreferences();
    // Ticking the switch changes the preview before OK, yet the stored Settings keep greyscale off
    // until OK is pressed.
    Switch("Adjustment/Do Image Greyscale")->setChecked(true);
    ASSERT_TRUE(EventuallyTrue(grey));
    EXPECT_EQ(Settings.adjustment.doImageGreyscale, 0);  // nothing stored before OK
    Press(Preferences.cancel);
    // A null picture is also "not grey", so the test requires a picture as well. Cancel must bring
    // back the coloured card, not an empty window.
    ASSERT_TRUE(EventuallyTrue([&] { return !grey() && !PreviewWindow.after.isNull(); }));
    EXPECT_FALSE(PreviewWindow.followPreferences);
}

TEST_F(PreviewWindowTest, ThePreferencesButtonOpensThePreview) {
    Picture("card.pcx", 64, 40);
    OpenWindow();
    MainWindow.inputBox->setText(QString::fromStdString(folder_ + "card.pcx"));
    OpenPreferences();
    EXPECT_EQ(Preferences.preview->accessibleName(), "Preview");
    EXPECT_EQ(Preferences.preview->shortcut(), QKeySequence(Qt::Key_F6));
    Switch("Adjustment/Do Image Greyscale")->setChecked(true);
    // The preview opened from the preferences window uses the unsaved greyscale choice, so its
    // first picture is already grey.
    Press(Preferences.preview);
    ASSERT_TRUE(WaitForPictures(1));
    EXPECT_TRUE(IsGrey(PreviewWindow.after));
}

TEST_F(PreviewWindowTest, ScreenReadersFindThePictureTheLineAndNamedButtonsWithShortcuts) {
    OpenPreviewOf(Picture("card.pcx", 64, 40));
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(PreviewWindow.picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), "Preview");
    // The picture's description repeats the information line. The emptiness check keeps this
    // equality from passing with two empty strings.
    EXPECT_EQ(picture->text(QAccessible::Description), PreviewInfoText());
    EXPECT_FALSE(PreviewInfoText().isEmpty());
    EXPECT_EQ(PreviewWindow.info->accessibleName(), PreviewInfoText());
    // Every push button in the preview window is checked, so a button added later without a name
    // or shortcut fails here.
    for (QPushButton* button : PreviewWindow.window->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->accessibleName().isEmpty());
        EXPECT_FALSE(button->shortcut().isEmpty()) << button->accessibleName().toStdString();
    }
    // The command: F6 in the Converter menu, and a tool-bar button of its own.
    bool inMenu = false, onToolbar = false;
    // The whole menu bar is searched for F6 rather than one named menu, so the check holds
    // wherever in the menu bar the command sits.
    for (QAction* action : MainWindow.window->menuBar()->findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(Qt::Key_F6)) inMenu = true;
    for (QAction* action : MainWindow.toolbar->actions())
        if (action->text() == "Preview...") onToolbar = true;
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(onToolbar);
    // Its picture is built in, under a theme key of its own.
    LoadBuiltInImages();
    EXPECT_FALSE(ToolbarIcon("Preview").isNull());
    EXPECT_FALSE(MenuIcon("Preview").isNull());
}

}  // namespace
