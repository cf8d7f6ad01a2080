// The About window: what it shows, the ways it closes, and what its two links open.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "base/identity.h"
#include "gui/about_window.h"
#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui_support.h"
#include "settings/settings.h"

namespace {

// Fixture that opens the main window and sends the About command before every test, so each test
// starts with the About window already on screen; window_ keeps a guarded pointer to that one
// instance.
class AboutWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenWindow();
        DispatchCommand(kCommandAbout);
        // Events are processed so the window the command shows is in place before
        // AboutWindow.window is checked.
        ProcessEvents();
        ASSERT_NE(AboutWindow.window, nullptr);
        // A QPointer turns null when the dialog is deleted, which lets ExpectClosed accept a
        // window that is either deleted or only hidden.
        window_ = AboutWindow.window;
    }
    void TearDown() override {
        // Closes whatever the test left open before the base fixture's own teardown runs.
        CloseAboutWindow();
        MainWindowTest::TearDown();
    }
    // Checks a close from three sides: the global reference is cleared, the old dialog is gone or
    // hidden, and the main window takes input again.
    void ExpectClosed() {
        ProcessEvents();
        EXPECT_EQ(AboutWindow.window, nullptr);
        EXPECT_TRUE(window_.isNull() || !window_->isVisible());
        EXPECT_TRUE(MainWindow.window->isEnabled());
    }
    QPointer<QDialog> window_;
};

// Showing the window disables the main window while the About window itself stays enabled, and
// nothing is opened just by showing it.
TEST_F(AboutWindowTest, ShowsTitleCopyrightAndLinksWithTheMainWindowDisabled) {
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->isEnabled()) << "the About window itself takes input";
    EXPECT_FALSE(MainWindow.window->isEnabled());
    EXPECT_EQ(window_->size(), QSize(360, 240));
    EXPECT_EQ(window_->windowTitle(), "About...");
    EXPECT_EQ(AboutWindow.title->text(), QString::fromStdString(MakeTitle()));
    EXPECT_EQ(AboutWindow.copyright->text(), QString::fromUtf8(MakerNotice));
    EXPECT_EQ(AboutWindow.webLink->accessibleName(), "Web: https://www.quillon.example");
    EXPECT_EQ(AboutWindow.mailLink->accessibleName(), "E-mail: support@quillon.example");
    // OK holding the focus is what lets Return close the window in the close cases below.
    EXPECT_TRUE(AboutWindow.ok->hasFocus());
    EXPECT_TRUE(dialogs_->opened.isEmpty());
}

// One way to close the window; name becomes the test name's suffix through the generator given to
// the instantiation.
struct CloseCase {
    const char* name;
    int key;  // 0: the close box
};

class AboutWindowCloses : public AboutWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutWindowCloses, AndEnablesTheMainWindow) {
    // A key of 0 stands for the close box, so that case calls close() instead of sending a key.
    if (GetParam().key) QTest::keyClick(window_.data(), static_cast<Qt::Key>(GetParam().key));
    else window_->close();
    ExpectClosed();
    EXPECT_TRUE(dialogs_->opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutWindowCloses,
                         ::testing::Values(CloseCase{"Return", Qt::Key_Return}, CloseCase{"Escape", Qt::Key_Escape},
                                           CloseCase{"CloseBox", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutWindowTest, OkClosesAndTheWindowIsBuiltAnewNextTime) {
    QTest::mouseClick(AboutWindow.ok, Qt::LeftButton);
    ExpectClosed();
    DispatchCommand(kCommandAbout);
    ASSERT_NE(AboutWindow.window, nullptr);
    // A different dialog address shows the closed window was not reused but built again, and the
    // main window is disabled again for it.
    EXPECT_NE(AboutWindow.window, window_.data());
    EXPECT_FALSE(MainWindow.window->isEnabled());
}

TEST_F(AboutWindowTest, LinksOpenTheWebSiteAndAMailWithoutSubject) {
    QTest::mouseClick(AboutWindow.webLink, Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseClick(AboutWindow.mailLink, Qt::LeftButton, {}, QPoint(8, 10));
    // opened lists, in click order, what the two links asked to open.
    EXPECT_EQ(dialogs_->opened, QStringList({"https://www.quillon.example", "mailto:support@quillon.example"}));
    EXPECT_EQ(AboutWindow.window, window_.data()) << "a link leaves the window open";
}

// After a click on a link the focus stays where it was: Return closes the window as before.
TEST_F(AboutWindowTest, ReturnClosesAlsoAfterALinkWasClicked) {
    for (QLabel* link : {AboutWindow.webLink, AboutWindow.mailLink}) {
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, 10));
        EXPECT_TRUE(AboutWindow.ok->hasFocus());
        EXPECT_EQ(link->focusPolicy(), Qt::TabFocus) << "still reached by Tab";
    }
    EXPECT_EQ(dialogs_->opened.size(), 2);
    // The key goes to whichever widget has the focus, which the loop above showed is OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ExpectClosed();
}

TEST_F(AboutWindowTest, TheLabelsSitWhereTheWindowPlacesThem) {
    struct Case {
        const char* name;
        QLabel* label;
        QRect rect;
        Qt::Alignment alignment;
    };
    // Both labels have the same width of 320 pixels, 20 pixels in from each side of the 360-pixel
    // window (20 + 320 + 20 = 360), one under the other at y 50 and y 70.
    const Case cases[] = {
        {"title", AboutWindow.title, QRect(20, 50, 320, 20), Qt::AlignHCenter},
        {"copyright", AboutWindow.copyright, QRect(20, 70, 320, 20), Qt::AlignHCenter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.label->geometry(), c.rect) << c.name;
        // alignment() can hold further flags, such as a vertical one, so only the horizontal
        // centre bit is tested.
        EXPECT_TRUE(c.label->alignment() & c.alignment) << c.name;
        EXPECT_FALSE(c.label->wordWrap()) << c.name;
        // The whole text on its one line.
        EXPECT_LE(c.label->fontMetrics().horizontalAdvance(c.label->text()), c.rect.width()) << c.name;
    }
}

}  // namespace
