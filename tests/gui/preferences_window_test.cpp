// The preferences window as a whole: its frame, the start page, OK, Cancel, Escape, the close
// box and Defaults, the refresh of the main window, config.ini after OK, and keyboard access.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QTimer>

#include <filesystem>

#include "app/startup.h"
#include "engine/run_state.h"
#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui/preferences/preferences_table.h"
#include "preferences_support.h"
#include "settings/configuration.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace {

std::vector<int> VisiblePages() {
    std::vector<int> visible;
    for (int p = 0; p < kPreferencesPageCount; ++p)
        if (Preferences.pages[p]->isVisible()) visible.push_back(p);
    return visible;
}

}  // namespace

TEST_F(PreferencesTest, TheWindowIs600By350FixedCentredAndNeverAtANegativePosition) {
    OpenWindow();
    // The second main-window position lies off screen to the upper left, where centring would put
    // the window at negative coordinates.
    for (const QPoint mainAt : {QPoint(300, 200), QPoint(-900, -700)}) {
        MainWindow.window->move(mainAt);
        OpenPreferences();
        QDialog* window = Preferences.window;
        EXPECT_EQ(window->size(), QSize(600, 350));
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_EQ(window->windowTitle(), "Preferences...");
        EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_GE(window->x(), 0);
        EXPECT_GE(window->y(), 0);
        if (mainAt.x() > 0) {
            const QPoint centre = MainWindow.window->frameGeometry().center();
            // Half of 600 by 350 is 300 by 175, so these offsets put the window's centre on the
            // main window's frame centre, within one pixel for rounding.
            EXPECT_NEAR(window->x() + 300, centre.x(), 1);
            EXPECT_NEAR(window->y() + 175, centre.y(), 1);
        }
        EXPECT_EQ(Preferences.categories->geometry(), QRect(10, 10, 120, 295));
        EXPECT_EQ(Preferences.defaults->geometry(), QRect(10, 315, 80, 25));
        EXPECT_EQ(Preferences.ok->geometry(), QRect(420, 315, 80, 25));
        EXPECT_EQ(Preferences.cancel->geometry(), QRect(510, 315, 80, 25));
        EXPECT_EQ(Preferences.title->mapTo(window, QPoint(0, 0)), QPoint(150, 17));
        EXPECT_TRUE(Preferences.title->font().bold());
        EXPECT_EQ(Preferences.title->font().pointSize(), 10);
        // Deleting the window here makes the next position build a fresh one.
        delete Preferences.window;
    }
}

TEST_F(PreferencesTest, EveryCategoryShowsExactlyItsOwnPageUnderItsTitle) {
    OpenPreferences();
    const char* titles[] = {"General", "Interface", "Input", "Output", "Transform",
                            "Adjustment", "Frame", "Watermark", "Advanced"};
    ASSERT_EQ(Preferences.categories->count(), kPreferencesPageCount);
    // Walking down from the last page means each setCurrentRow after the first picks a different
    // row than the one before it.
    for (int p = kPreferencesPageCount - 1; p >= 0; --p) {
        Preferences.categories->setCurrentRow(p);
        EXPECT_EQ(Preferences.categories->item(p)->text(), titles[p]);
        EXPECT_EQ(Preferences.title->text(), titles[p]);
        EXPECT_EQ(VisiblePages(), std::vector<int>{p});
        EXPECT_EQ(Preferences.pages[p]->geometry(), QRect(140, 50, 450, 255));
    }
}

// The Options command opens the Output page and the next Preferences command General again; the
// main window is disabled while the window is open and enabled once it is closed.
TEST_F(PreferencesTest, StartPageThreeIsShownOnceThenGeneralAgain) {
    OpenWindow();
    struct Case {
        int command;
        int page;
        const char* title;
    };
    for (const Case c : {Case{kCommandOutputFormatOptions, 3, "Output"}, Case{kCommandPreferences, 0, "General"}}) {
        bool seen = false;
        // The zero-delay timer fires inside the window's own event loop, which DispatchCommand
        // enters. The checks therefore see the open window, and the Cancel click ends that loop.
        QTimer::singleShot(0, [&] {
            seen = true;
            ASSERT_NE(Preferences.window, nullptr);
            EXPECT_TRUE(Preferences.window->isVisible());
            EXPECT_TRUE(Preferences.window->isEnabled());
            EXPECT_FALSE(MainWindow.window->isEnabled());
            EXPECT_EQ(Preferences.categories->currentRow(), c.page);
            EXPECT_EQ(Preferences.title->text(), c.title);
            EXPECT_EQ(VisiblePages(), std::vector<int>{c.page});
            // The start page is read once on opening and reset to 0, which is why the second case
            // lands on General.
            EXPECT_EQ(PreferencesStartPage, 0);
            EXPECT_EQ(Preferences.window->focusWidget(), Preferences.categories);
            Preferences.cancel->click();
        });
        DispatchCommand(c.command);
        // seen shows the timer ran before DispatchCommand returned.
        EXPECT_TRUE(seen);
        EXPECT_EQ(Preferences.window, nullptr);
        EXPECT_TRUE(MainWindow.window->isEnabled());
    }
}

// Cancel, Escape and the close box close the window without reading a control or saving.
TEST_F(PreferencesTest, CancelEscapeAndTheCloseBoxDiscardTheControls) {
    enum Way { Cancel, Escape, CloseBox };
    for (const Way way : {Cancel, Escape, CloseBox}) {
        OpenPreferences();
        // The expectations below assume the record starts at JPG quality 95 with the window
        // position switch on.
        Spinner("Output/JPG Quality")->setValue(10);
        Switch("General/Save Window Position")->setChecked(false);
        if (way == Cancel) Press(Preferences.cancel);
        // Escape goes to the category list, which holds focus when the window opens.
        if (way == Escape) QTest::keyClick(Preferences.categories, Qt::Key_Escape);
        if (way == CloseBox) Preferences.window->close();
        ProcessEvents();
        EXPECT_EQ(Preferences.window, nullptr) << way;
        EXPECT_EQ(Settings.output.jpgQuality, 95) << way;
        EXPECT_EQ(Settings.general.saveWindowPosition, 1) << way;
        EXPECT_TRUE(MainWindow.window->isEnabled()) << way;
        // No config.ini means nothing was saved. An empty refresh list means the main window was
        // not asked to refresh.
        EXPECT_FALSE(std::filesystem::exists(ConfigurationPath)) << way;
        EXPECT_TRUE(refreshes_.empty()) << way;
    }
}

// Another theme gives level 1 (also with another icon size); only another icon size gives 2.
TEST_F(PreferencesTest, TheRefreshLevelFollowsTheThemeAndIconSizeChoices) {
    ThemeList = {{"handdrawn", "Hand Drawn"}, {"flat", "Flat"}};
    struct Case {
        int size;
        const char* theme;
        int level;
    };
    // The first case keeps the starting size 2 and theme "handdrawn", so nothing changed and the
    // level is 0.
    for (const Case c : {Case{2, "handdrawn", 0}, Case{1, "handdrawn", 2}, Case{2, "flat", 1}, Case{0, "flat", 1}}) {
        // Each case starts from the default record, so an earlier case's OK does not change the
        // baseline.
        ResetSettings(false);
        refreshes_.clear();
        OpenPreferences();
        List("Interface/UI Size")->setCurrentIndex(c.size);
        QComboBox* themes = List("Interface/UI Theme");
        // The combo items carry the theme key as data, so findData selects "flat" rather than its
        // shown name.
        themes->setCurrentIndex(themes->findData(QString(c.theme)));
        Press(Preferences.ok);
        ASSERT_EQ(refreshes_.size(), 1u);
        // The second element stays 0 in every case.
        EXPECT_EQ(refreshes_[0], std::make_pair(c.level, 0)) << c.size << " " << c.theme;
        EXPECT_EQ(Settings.interface.uiSize, c.size);
        EXPECT_EQ(Settings.interface.uiTheme, c.theme);
    }
}

TEST_F(PreferencesTest, DefaultsAnsweredNoChangesNothingAndYesResetsEverythingAndSaves) {
    ThemeList = {{"handdrawn", "Hand Drawn"}};
    OpenWindow();
    for (const bool yes : {false, true}) {
        Settings.output.jpgQuality = 50;
        Settings.file.recentOutFolders = "/data/out/";
        Settings.window.x = 7;
        Settings.window.width = 900;
        // Setting size 0 before opening makes the list show Small. The reset then yields Large,
        // which produces the level 2 refresh checked below.
        Settings.interface.uiSize = 0;
        refreshes_.clear();
        dialogs_->messages.clear();
        // Queues the answer the fake dialog gives to the confirmation question.
        dialogs_->answers = {yes};
        OpenPreferences();
        Press(Preferences.defaults);
        ASSERT_EQ(dialogs_->messages.size(), 1u);
        EXPECT_EQ(dialogs_->messages[0].kind, MessageKind::Question);
        EXPECT_EQ(dialogs_->messages[0].title, "Reset to Defaults");
        EXPECT_EQ(dialogs_->messages[0].text, "Are you sure you want to reset all your settings to the default values?");
        if (!yes) {
            EXPECT_NE(Preferences.window, nullptr);
            EXPECT_EQ(Settings.output.jpgQuality, 50);
            EXPECT_EQ(Settings.file.recentOutFolders, "/data/out/");
            EXPECT_FALSE(std::filesystem::exists(ConfigurationPath));
            EXPECT_TRUE(refreshes_.empty());
            // The window stays open after No, so it is deleted by hand before the next round.
            delete Preferences.window;
            continue;
        }
        EXPECT_EQ(Preferences.window, nullptr);
        EXPECT_TRUE(MainWindow.window->isEnabled());
        EXPECT_EQ(Settings.output.jpgQuality, 95);
        EXPECT_EQ(Settings.file.recentOutFolders, "");
        EXPECT_EQ(Settings.window.width, 510);
        // The reset window is 510 wide and centred on a screen 1280 wide: (1280 - 510) / 2 = 385.
        EXPECT_EQ(Settings.window.x, (1280 - 510) / 2);
        // The icon size list still showed Small, the new setting is Large.
        EXPECT_EQ(refreshes_, (std::vector<std::pair<int, int>>{{2, 0}}));
        IniDocument file;
        ASSERT_TRUE(ReadIniFile(ConfigurationPath, file));
        EXPECT_EQ(FindIniEntry(*FindIniGroup(file, "Output"), "JPG Quality")->value, "95");
    }
}

// Values changed through the controls reach the record and config.ini.
TEST_F(PreferencesTest, OkStoresTheControlsAndWritesThemToConfigIni) {
    ThemeList = {{"handdrawn", "Hand Drawn"}};
    OpenPreferences();
    Spinner("Output/JPG Quality")->setValue(42);
    List("Output/JPG Chroma")->setCurrentIndex(2);
    // The leading, trailing and inner whitespace, including the tab, does not reach config.ini,
    // which holds "Sampletext".
    Field("Watermark/Text")->setText(" Sample\ttext ");
    Switch("Adjustment/Image Invert")->setChecked(true);
    // The slider value is stored less 100, so 130 becomes 30 in the file.
    Slider("Adjustment/Image Brightness")->setValue(130);
    Spinner("Advanced/Out Folders Number")->setValue(12);
    qobject_cast<QDateTimeEdit*>(Row("Advanced/Custom Timestamp").field)
        ->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC));
    Press(Preferences.ok);
    EXPECT_EQ(Preferences.window, nullptr);
    EXPECT_TRUE(MainWindow.window->isEnabled());

    IniDocument file;
    ASSERT_TRUE(ReadIniFile(ConfigurationPath, file));
    const auto value = [&file](const char* group, const char* key) {
        const IniGroup* found = FindIniGroup(file, group);
        const IniEntry* entry = found ? FindIniEntry(*found, key) : nullptr;
        return entry ? entry->value : std::string("(missing)");
    };
    EXPECT_EQ(value("Output", "JPG Quality"), "42");
    EXPECT_EQ(value("Output", "JPG Chroma"), "2");
    EXPECT_EQ(value("Watermark", "Text"), "Sampletext");
    EXPECT_EQ(value("Adjustment", "Image Invert"), "1");
    EXPECT_EQ(value("Adjustment", "Image Brightness"), "30");
    // Never set directly: it turns on because brightness is not zero and invert is on.
    EXPECT_EQ(value("Adjustment", "Do Image Color Correction"), "1");
    EXPECT_EQ(value("Advanced", "Out Folders Number"), "12");
    // The timestamp is written as seconds since the epoch for that UTC moment.
    EXPECT_EQ(value("Advanced", "Custom Timestamp"),
              std::to_string(QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC).toSecsSinceEpoch()));
    // An untouched setting is written as well, so OK saves the whole record and not only the
    // changed controls.
    EXPECT_EQ(value("General", "Language"), "en");
    EXPECT_EQ(refreshes_, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// The colour correction switch is computed from brightness, contrast, gamma and invert.
TEST_F(PreferencesTest, OkComputesTheColourCorrectionSwitch) {
    struct Case {
        int brightness, contrast;
        const char* gamma;
        bool invert;
        int expected;
    };
    // Only the first case leaves every value neutral: brightness 0, contrast 0, gamma 1.00, no
    // invert. Each other case changes exactly one of them and expects 1.
    for (const Case c : {Case{0, 0, "1.00", false, 0}, Case{-1, 0, "1.00", false, 1}, Case{0, 5, "1.00", false, 1},
                         Case{0, 0, "1.01", false, 1}, Case{0, 0, "1.00", true, 1}}) {
        // Starting from the opposite of the expected value shows that OK computes the switch
        // rather than keeping it.
        Settings.adjustment.doImageColorCorrection = static_cast<std::uint8_t>(1 - c.expected);
        OpenPreferences();
        Spinner("Adjustment/Image Brightness")->setValue(c.brightness);
        Spinner("Adjustment/Image Contrast")->setValue(c.contrast);
        // Gamma is typed, not set, so the text passes through the spinner's own parsing and Enter
        // commits it.
        TypeInto(Spinner("Adjustment/Image Gamma"), c.gamma, true);
        Switch("Adjustment/Image Invert")->setChecked(c.invert);
        Press(Preferences.ok);
        EXPECT_EQ(Settings.adjustment.doImageColorCorrection, c.expected) << c.brightness << " " << c.contrast
                                                                         << " " << c.gamma << " " << c.invert;
    }
}

// Tab walks from the category list through the shown page to Defaults, OK and Cancel.
TEST_F(PreferencesTest, TabWalksFromTheCategoriesThroughThePageToTheButtons) {
    OpenPreferences();
    Preferences.window->activateWindow();
    Preferences.categories->setFocus();
    ProcessEvents();
    std::vector<QWidget*> walked = {QApplication::focusWidget()};
    // Six Tab presses give seven focus stops: the list, the three rows of the General page, then
    // the three buttons.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected = {Preferences.categories, Row("General/Language").field,
                                            Row("General/Update Range").field,
                                            Row("General/Save Window Position").field,
                                            Preferences.defaults, Preferences.ok, Preferences.cancel};
    EXPECT_EQ(walked, expected);
}

// Each control of a row is named after the row's label, which is its buddy.
TEST_F(PreferencesTest, EveryControlCarriesItsRowLabelAsItsAccessibleName) {
    OpenPreferences();
    int named = 0;
    for (const PreferencesRowControls& row : Preferences.rows) {
        // The label's buddy is the row's main control, so activating the label moves focus there.
        EXPECT_EQ(row.label->buddy(), row.field) << row.label->text().toStdString();
        for (QWidget* widget : row.Widgets()) {
            if (widget == row.label) continue;
            EXPECT_EQ(widget->accessibleName(), row.label->text());
            ++named;
        }
    }
    EXPECT_EQ(Spinner("Output/JPG Quality")->accessibleName(), "Image Quality:");
    // Counts every non-label control across all rows, so a page whose rows were built without
    // names would lower the total.
    EXPECT_GT(named, 150);
}

// A switch is as wide as its row: a click on any part of it toggles it, and screen readers are
// told the whole row as its extent.
TEST_F(PreferencesTest, EverySwitchAnswersAClickAcrossItsRow) {
    OpenPreferences();
    int switches = 0, clicked = 0;
    for (PreferencesRowControls& row : Preferences.rows) {
        auto* box = qobject_cast<QCheckBox*>(row.field);
        if (!box) continue;
        ++switches;
        const std::string name = row.row->setting;
        EXPECT_EQ(box->size(), QSize(240, 20)) << name;
        EXPECT_EQ(box->x(), 170) << name;
        // Only the current page is visible, so the row's page is selected before its switch can be
        // checked or clicked.
        Preferences.categories->setCurrentRow(row.page);
        if (!box->isVisible()) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->rect(), QRect(box->mapToGlobal(QPoint(0, 0)), box->size())) << name;
        if (!box->isEnabled()) continue;
        ++clicked;
        // The points cover the left edge, the middle and near the lower right corner of the 240 by
        // 20 box. Each click must flip the state from the one before it.
        for (const QPoint at : {QPoint(5, 10), QPoint(120, 10), QPoint(236, 18)}) {
            const bool before = box->isChecked();
            QTest::mouseClick(box, Qt::LeftButton, {}, at);
            EXPECT_NE(box->isChecked(), before) << name << " at " << at.x();
        }
    }
    EXPECT_GE(switches, 10);
    EXPECT_GE(clicked, 5);
}

// Text fields open showing the start of their text, however long it is.
TEST_F(PreferencesTest, TextFieldsOpenShowingTheirStart) {
    // Repeating the notice makes the text wider than its field, so a field opened scrolled to the
    // end would show a cursor position other than 0.
    Settings.watermark.text = std::string(MakerNotice) + " " + MakerNotice;
    Settings.watermark.image = "/a/rather/long/folder/of/pictures/with/a/watermark/picture/called/stamp.png";
    OpenPreferences();
    for (const char* setting : {"Watermark/Text", "Watermark/Image"}) {
        QLineEdit* field = Field(setting);
        EXPECT_EQ(field->cursorPosition(), 0) << setting;
        EXPECT_GT(field->fontMetrics().horizontalAdvance(field->text()), field->width()) << "a text longer than "
                                                                                        << setting;
    }
}
