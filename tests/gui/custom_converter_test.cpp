// The file-converter search: typed extensions to a search page, the warning, Return and Escape.
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "gui/commands.h"
#include "gui/custom_converter_window.h"
#include "gui/main_window.h"
#include "gui_support.h"

namespace {

// Each test starts with the converter search window already open over a fresh main window, and
// TearDown closes that window before the base class tears the main window down.
class CustomConverterTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenWindow();
        // Opening goes through DispatchCommand and then ProcessEvents, so any queued showing and
        // focus work has finished before the checks run.
        DispatchCommand(kCommandCustomConverter);
        ProcessEvents();
        // ASSERT stops the test here, so window_ is never taken from a null window.
        ASSERT_NE(CustomConverterWindow.window, nullptr);
        window_ = CustomConverterWindow.window;
    }
    void TearDown() override {
        CloseCustomConverterWindow();
        MainWindowTest::TearDown();
    }
    // A QPointer turns null when the dialog is deleted, so tests can tell a destroyed window from
    // one that is only hidden.
    QPointer<QDialog> window_;
};

TEST_F(CustomConverterTest, OpensEmptyWithTheFocusInFromAndTheMainWindowDisabled) {
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_FALSE(MainWindow.window->isEnabled());
    EXPECT_EQ(window_->size(), QSize(370, 60));
    EXPECT_EQ(window_->windowTitle(), "Find a File Converter");
    EXPECT_TRUE(CustomConverterWindow.fromBox->hasFocus());
    EXPECT_EQ(CustomConverterWindow.fromBox->accessibleName(), "From:");
    EXPECT_EQ(CustomConverterWindow.toBox->accessibleName(), "To:");
    EXPECT_TRUE(CustomConverterWindow.search->isDefault());
}

// How the search is triggered: Return in the To box, a click on Search, or Escape in the From box.
enum class Act { Return, Click, Escape };

// One row of the table below: name becomes the test name, from and to are the typed texts, and
// warns selects the warning branch of the checks.
struct SearchCase {
    const char* name;
    const char* from;
    const char* to;
    Act act;
    const char* opened;  // nullptr: nothing opened
    bool warns;
};

class CustomConverterSearch : public CustomConverterTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(CustomConverterSearch, OpensThePageOrWarns) {
    const SearchCase& c = GetParam();
    // Typed text may hold letters beyond ASCII, which the test keyboard cannot type.
    CustomConverterWindow.fromBox->setText(QString::fromUtf8(c.from));
    CustomConverterWindow.toBox->setText(QString::fromUtf8(c.to));
    // Focus moves to To so that the Return and click cases start where a user would be after
    // filling both boxes.
    CustomConverterWindow.toBox->setFocus();
    switch (c.act) {
    case Act::Return: QTest::keyClick(CustomConverterWindow.toBox, Qt::Key_Return); break;
    case Act::Click: QTest::mouseClick(CustomConverterWindow.search, Qt::LeftButton); break;
    case Act::Escape: QTest::keyClick(CustomConverterWindow.fromBox, Qt::Key_Escape); break;
    }
    // Closing the dialog and opening the page may be queued, so events are processed before the
    // record is read.
    ProcessEvents();
    // At most one target is expected; an empty list means nothing was opened at all.
    EXPECT_EQ(dialogs_->opened, c.opened ? QStringList({c.opened}) : QStringList());
    if (c.warns) {
        ASSERT_EQ(dialogs_->messages.size(), 1u);
        EXPECT_EQ(dialogs_->messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(dialogs_->messages[0].text, "Please, fill all required fields and try again!");
        // ASSERT here because the checks below read through window_, which must still be the same
        // live dialog.
        ASSERT_EQ(CustomConverterWindow.window, window_.data()) << "the window stays open";
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(CustomConverterWindow.fromBox->text(), QString::fromUtf8(c.from)) << "the typed text is kept";
        EXPECT_EQ(CustomConverterWindow.toBox->text(), QString::fromUtf8(c.to));
        EXPECT_FALSE(MainWindow.window->isEnabled());
    } else {
        // gtest builds the streamed message only when the expectation fails, so messages[0] is
        // read only when the list is not empty.
        EXPECT_TRUE(dialogs_->messages.empty()) << dialogs_->messages[0].text.toStdString();
        EXPECT_EQ(CustomConverterWindow.window, nullptr);
        // After a search or Escape the dialog may already be deleted or only hidden; either case
        // passes.
        EXPECT_TRUE(window_.isNull() || !window_->isVisible());
        EXPECT_TRUE(MainWindow.window->isEnabled());
    }
}

// Expected cleaning, traced: P.C.X loses its dots and is lowercased to pcx; tiff image file is cut
// to its first 12 characters, tiff image f, and then its spaces go, giving tiffimagef; Jpég and
// ÉPS lose the letters beyond ASCII and become jpg and ps; a lone dot cleans to nothing and, like
// an empty To, brings the warning instead of a page.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomConverterSearch,
    ::testing::Values(
        SearchCase{"DotsAndCapitals", "P.C.X", "JPG", Act::Return, "https://www.quillon.example/find/pcx-jpg/", false},
        SearchCase{"CutTo12ThenCleaned", "tiff image file", "png", Act::Click,
                   "https://www.quillon.example/find/tiffimagef-png/", false},
        SearchCase{"LettersBeyondAsciiDropped", "Jp\u00E9g", "\u00C9PS", Act::Return,
                   "https://www.quillon.example/find/jpg-ps/", false},
        SearchCase{"OnlyADot", ".", "jpg", Act::Return, nullptr, true},
        SearchCase{"EmptyTo", "pcx", "", Act::Click, nullptr, true},
        SearchCase{"EscapeClosesWithoutSearch", "pcx", "jpg", Act::Escape, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A From text of three dots cleans to nothing, so the first Return only warns. The test then
// expects the corrected search and the window's closing straight after the second key press, with
// no event processing in between.
TEST_F(CustomConverterTest, AfterAWarningTheCorrectedTextSearches) {
    QTest::keyClicks(CustomConverterWindow.fromBox, "...");
    QTest::keyClicks(CustomConverterWindow.toBox, "jpg");
    QTest::keyClick(CustomConverterWindow.toBox, Qt::Key_Return);
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    // setText replaces the dots, and To keeps jpg from the first attempt.
    CustomConverterWindow.fromBox->setText("bmp");
    QTest::keyClick(CustomConverterWindow.fromBox, Qt::Key_Return);
    EXPECT_EQ(dialogs_->opened, QStringList({"https://www.quillon.example/find/bmp-jpg/"}));
    EXPECT_EQ(CustomConverterWindow.window, nullptr);
}

// Closing the window drops what was typed: a second opening builds a window with empty boxes, and
// closing opens no page.
TEST_F(CustomConverterTest, ReopensWithEmptyBoxes) {
    QTest::keyClicks(CustomConverterWindow.fromBox, "pcx");
    window_->close();
    ProcessEvents();
    ASSERT_EQ(CustomConverterWindow.window, nullptr);
    EXPECT_TRUE(MainWindow.window->isEnabled());
    DispatchCommand(kCommandCustomConverter);
    ASSERT_NE(CustomConverterWindow.window, nullptr);
    EXPECT_TRUE(CustomConverterWindow.fromBox->text().isEmpty());
    EXPECT_TRUE(dialogs_->opened.isEmpty());
}

}  // namespace
