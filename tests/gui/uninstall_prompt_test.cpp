// The uninstall prompt: its window, and the page that Next opens only when the box is ticked.
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "gui/uninstall_prompt.h"
#include "gui_support.h"

namespace {

// Builds a fresh prompt for each test and records the pages it opens in dialogs_. owner_ takes the
// window so it is deleted after the test, and TearDown puts the dialog hooks back.
class UninstallPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowModeState();
        dialogs_ = &RecordDialogs();
        prompt_ = BuildUninstallPrompt();
        owner_.reset(prompt_.window);
    }
    void TearDown() override { RestoreDialogHooks(); }
    UninstallPromptParts prompt_;
    std::unique_ptr<QDialog> owner_;
    // A record shared with the dialog hooks; only its opened list is read here.
    DialogRecord* dialogs_ = nullptr;
};

TEST_F(UninstallPromptTest, TheWindowIsSmallCentredAndTicked) {
    EXPECT_EQ(prompt_.window->windowTitle(), "Uninstall");
    EXPECT_EQ(prompt_.window->size(), QSize(300, 100));
    // Equal minimum and maximum sizes mean the prompt cannot be resized.
    EXPECT_EQ(prompt_.window->minimumSize(), prompt_.window->maximumSize()) << "the size is fixed";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The prompt is centred on the primary screen's available area within one pixel, which leaves
    // room for rounding when the spare width or height is odd.
    EXPECT_LE((prompt_.window->geometry().center() - area.center()).manhattanLength(), 1);
    EXPECT_EQ(prompt_.visitPage->geometry(), QRect(30, 20, 250, 20));
    EXPECT_EQ(prompt_.visitPage->text(), "Full Uninstall - Visit Uninstall Center");
    EXPECT_TRUE(prompt_.visitPage->isChecked());
    EXPECT_EQ(prompt_.next->geometry(), QRect(200, 60, 80, 25));
    EXPECT_EQ(prompt_.next->text(), "Next");
    EXPECT_EQ(UninstallPageAddress(), "https://www.quillon.example/lumadex/uninstall.html");
}

// The check box is its whole 250 by 20 rectangle, to a click and to a screen reader alike.
TEST_F(UninstallPromptTest, TheCheckBoxIsItsWholeRectangle) {
    // The window is shown so that the accessible rectangle maps to screen coordinates.
    prompt_.window->show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(prompt_.visitPage);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->rect(), QRect(prompt_.window->mapToGlobal(QPoint(30, 20)), QSize(250, 20)));
    // Clicks near the top left, far to the right and on the last pixel (249, 19) must each toggle
    // the box, so the whole rectangle answers and not just the indicator and text.
    for (const QPoint at : {QPoint(2, 2), QPoint(245, 10), QPoint(249, 19)}) {
        const bool before = prompt_.visitPage->isChecked();
        QTest::mouseClick(prompt_.visitPage, Qt::LeftButton, {}, at);
        EXPECT_NE(prompt_.visitPage->isChecked(), before) << at.x() << ", " << at.y();
    }
    prompt_.window->hide();
}

// Each case builds its own prompt and clears the record first. The prompt must close in every
// case, and the page opens exactly once only when Next or Enter ends it with the box ticked.
TEST_F(UninstallPromptTest, TheUninstallPageOpensOnlyWhenTheBoxIsTickedAtNext) {
    struct Case {
        const char* what;
        std::function<void(const UninstallPromptParts&)> operate;
        bool opens;
    };
    const Case cases[] = {
        {"Next clicked", [](const UninstallPromptParts& p) { QTest::mouseClick(p.next, Qt::LeftButton); }, true},
        {"Enter pressed",
         [](const UninstallPromptParts& p) { QTest::keyClick(p.window, Qt::Key_Return); }, true},
        {"box unticked, then Next",
         [](const UninstallPromptParts& p) {
             // The box starts ticked, so Space unticks it before Next is clicked.
             QTest::keyClick(p.visitPage, Qt::Key_Space);
             QTest::mouseClick(p.next, Qt::LeftButton);
         },
         false},
        {"close box", [](const UninstallPromptParts& p) { p.window->close(); }, false},
    };
    for (const Case& c : cases) {
        const UninstallPromptParts prompt = BuildUninstallPrompt();
        const std::unique_ptr<QDialog> owner(prompt.window);
        dialogs_->opened.clear();
        prompt.window->show();
        c.operate(prompt);
        ProcessEvents();
        EXPECT_FALSE(prompt.window->isVisible()) << c.what << ": the prompt ends";
        EXPECT_EQ(dialogs_->opened, c.opens ? QStringList{UninstallPageAddress()} : QStringList()) << c.what;
    }
}

TEST_F(UninstallPromptTest, RunningThePromptReturnsAfterNext) {
    // The click is queued on a zero timer so that it runs once RunUninstallPrompt is waiting on
    // the prompt. With prompt_.next as the context object, the timer is dropped if the button is
    // destroyed first.
    QTimer::singleShot(0, prompt_.next, [this] { QTest::mouseClick(prompt_.next, Qt::LeftButton); });
    RunUninstallPrompt(prompt_);
    EXPECT_EQ(dialogs_->opened, QStringList{UninstallPageAddress()});
}

}  // namespace
