// The About window: what it shows, the ways it closes, and what its two links open.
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

class AboutWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenWindow();
        DispatchCommand(kCommandAbout);
        ProcessEvents();
        ASSERT_NE(AboutWindow.window, nullptr);
        window_ = AboutWindow.window;
    }
    void TearDown() override {
        CloseAboutWindow();
        MainWindowTest::TearDown();
    }
    void ExpectClosed() {
        ProcessEvents();
        EXPECT_EQ(AboutWindow.window, nullptr);
        EXPECT_TRUE(window_.isNull() || !window_->isVisible());
        EXPECT_TRUE(MainWindow.window->isEnabled());
    }
    QPointer<QDialog> window_;
};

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
    EXPECT_TRUE(AboutWindow.ok->hasFocus());
    EXPECT_TRUE(dialogs_->opened.isEmpty());
}

struct CloseCase {
    const char* name;
    int key;  // 0: the close box
};

class AboutWindowCloses : public AboutWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutWindowCloses, AndEnablesTheMainWindow) {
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
    EXPECT_NE(AboutWindow.window, window_.data());
    EXPECT_FALSE(MainWindow.window->isEnabled());
}

TEST_F(AboutWindowTest, LinksOpenTheWebSiteAndAMailWithoutSubject) {
    QTest::mouseClick(AboutWindow.webLink, Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseClick(AboutWindow.mailLink, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(dialogs_->opened, QStringList({"https://www.quillon.example", "mailto:support@quillon.example"}));
    EXPECT_EQ(AboutWindow.window, window_.data()) << "a link leaves the window open";
}

}  // namespace
