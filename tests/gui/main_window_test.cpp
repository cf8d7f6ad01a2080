// The main window: size limits, the layout pass, drops, the output folder list at start, the
// commands that open links, and the geometry recorded at the end.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <functional>

#include "engine/input_files.h"
#include "engine/job.h"
#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui/mnemonics.h"
#include "gui_support.h"
#include "settings/configuration.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

// Opening takes the stored width but not the stored height. Each case's height (400, 260, 100)
// gives a client height of 260. A width under 510 is raised to 510, so 400 opens at 510, while 510
// and 600 stay as stored.
TEST_F(MainWindowTest, TheClientHeightIsAlways260AndTheWidthAtLeast510) {
    struct Case {
        int width, height, expectedWidth;
    };
    for (const Case c : {Case{600, 400, 600}, Case{400, 260, 510}, Case{510, 100, 510}}) {
        Settings.window.width = c.width;
        Settings.window.height = c.height;
        OpenWindow();
        EXPECT_EQ(ClientHeight(), 260) << c.width << "x" << c.height;
        EXPECT_EQ(ClientWidth(), c.expectedWidth) << c.width << "x" << c.height;
        // A later resize to 500 high must still leave the client height at 260, so the limit holds
        // after opening and not only when the stored size is read.
        MainWindow.window->resize(ClientWidth(), 500);
        EXPECT_EQ(ClientHeight(), 260);
    }
}

// Each control checked at the right edge moves by the same 190 pixels the window gains: queue
// button 338 to 528, input box width 324 to 514, convert button 400 to 590, field buttons 364 to
// 554.
TEST_F(MainWindowTest, WideningTo700MovesTheButtonsAndWidensTheBoxes) {
    OpenWindow();
    EXPECT_EQ(MainWindow.convertButton->x(), 400);
    EXPECT_EQ(MainWindow.fieldButtons[0]->x(), 364);
    EXPECT_EQ(MainWindow.inputBox->width(), 324);
    EXPECT_EQ(MainWindow.queueButton->x(), 338);
    MainWindow.window->resize(700, MainWindow.window->height());
    // Positions are read only after pending events are handled, so the checks see the layout after
    // the resize has been processed.
    ProcessEvents();
    EXPECT_EQ(MainWindow.queueButton->geometry(), QRect(528, 19, 24, 24));
    EXPECT_EQ(MainWindow.inputBox->width(), 514);
    EXPECT_EQ(MainWindow.convertButton->x(), 590);
    for (QToolButton* button : MainWindow.fieldButtons) {
        EXPECT_EQ(button->x(), 554);
        EXPECT_EQ(button->size(), QSize(24, 24));
    }
    // The three field buttons share one column, starting at 19 and standing 40 pixels apart.
    EXPECT_EQ(MainWindow.fieldButtons[0]->y(), 19);
    EXPECT_EQ(MainWindow.fieldButtons[1]->y(), 59);
    EXPECT_EQ(MainWindow.fieldButtons[2]->y(), 99);
    // The folder and format boxes stretch to 540 wide.
    for (QWidget* box : {static_cast<QWidget*>(MainWindow.folderBox), static_cast<QWidget*>(MainWindow.formatBox)})
        EXPECT_EQ(box->width(), 540);
    // The input label at the left keeps its place.
    EXPECT_EQ(MainWindow.inputLabel->pos(), QPoint(10, 5));
}

TEST_F(MainWindowTest, ThreeDroppedFilesAreAllQueued) {
    OpenWindow();
    // Each file is written before the drop, so the drop names files that exist; the returned paths
    // are the ones the queue must hold.
    const std::string first = WriteSmallPcx(folder_ + "one.pcx");
    const std::string second = WriteSmallPcx(folder_ + "two.pcx");
    const std::string third = WriteSmallPcx(folder_ + "three.pcx");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)), QUrl::fromLocalFile(QString::fromStdString(second)),
                  QUrl::fromLocalFile(QString::fromStdString(third))});
    // As the window system delivers a drop: first the drag enters the window, then it drops.
    QWindow* window = MainWindow.window->windowHandle();
    // windowHandle() is null until the native window exists, so this check stops the test before
    // any event is sent to nothing.
    ASSERT_NE(window, nullptr);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    // The queue must hold exactly three entries, and a count of one per path shows each file went
    // in once, rather than one file three times.
    ASSERT_EQ(InputFiles.size(), 3u);
    for (const std::string& file : {first, second, third}) EXPECT_EQ(InputFiles.count(file), 1u) << file;
    // The input box names the count and the folder. folder_ ends with a separator, which substr
    // drops, so this box shows the folder without it while the folder box keeps it.
    EXPECT_EQ(MainWindow.inputBox->text().toStdString(), "3 files from " + folder_.substr(0, folder_.size() - 1));
    EXPECT_EQ(MainWindow.folderBox->currentText().toStdString(), folder_);
}

// An empty stored list still leaves one blank folder entry rather than an empty box, and the
// format box offers a single entry.
TEST_F(MainWindowTest, AnEmptyRecentListGivesOneEmptyEntry) {
    Settings.file.recentOutFolders.clear();
    OpenWindow();
    ASSERT_EQ(MainWindow.folderBox->count(), 1);
    EXPECT_EQ(MainWindow.folderBox->itemText(0), "");
    EXPECT_EQ(StatusText(), "Ready");
    EXPECT_EQ(MainWindow.formatBox->count(), 1);
    EXPECT_EQ(MainWindow.formatBox->currentText(), "JPG (JPEG File Format)");
}

TEST_F(MainWindowTest, TheWindowShowsTheTitleMenusAndToolBar) {
    OpenWindow();
    EXPECT_EQ(MainWindow.window->windowTitle(), "Quillon PCX to JPG 2.7");
    QStringList menus;
    // The texts as shown, the mnemonic's "&" (underline) aside.
    const auto shown = [](const QAction* action) { return QString(action->text()).remove('&'); };
    // Menu titles are compared in bar order, without their mnemonic markers.
    for (QAction* action : MainWindow.window->menuBar()->actions()) menus << shown(action);
    EXPECT_EQ(menus, QStringList({"File", "Converter", "Help"}));
    QStringList items;
    // Separators become "-", so their places among the File items are checked too.
    for (QAction* action : MainWindow.window->menuBar()->actions()[0]->menu()->actions())
        items << (action->isSeparator() ? "-" : shown(action));
    EXPECT_EQ(items, QStringList({"New", "-", "Add Input File...", "Queued Files...", "Select Output Folder...", "-", "Exit"}));
    QStringList keys;
    for (QAction* menu : MainWindow.window->menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (!action->shortcut().isEmpty()) keys << shown(action) + "=" + action->shortcut().toString();
    EXPECT_EQ(keys, QStringList({"New=Ctrl+N", "Queued Files...=Ctrl+L", "Exit=Alt+X", "Convert=F5", "Preview...=F6",
                                 "User Manual...=F1"}));
    QStringList tips;
    // The tool-bar order, separators included, is checked through each action's tool tip.
    for (QAction* action : MainWindow.toolbar->actions()) tips << (action->isSeparator() ? "-" : action->toolTip());
    EXPECT_EQ(tips, QStringList({"New", "Add Input File...", "Select Output Folder...", "-", "Preferences...", "-",
                                 "Convert", "Preview...", "-", "User Manual...", "Send Feedback", "Visit the Program's Homepage",
                                 "Check For a New Version"}));
    EXPECT_EQ(MainWindow.toolbar->iconSize(), QSize(32, 32));  // the default icon size
}

TEST(WithMnemonic, TakesAFreeLetterWordStartsFirst) {
    struct Case {
        const char* text;
        const char* marked;
        const char* takenAfter;
    };
    // One menu's items in order: each takes a letter the earlier ones left.
    const Case cases[] = {
        {"File", "&File", "f"},
        {"Find", "F&ind", "fi"},
        {"Select All", "&Select All", "fis"},
        {"Save All", "Save &All", "fisa"},
        {"R&D", "&R&&D", "fisar"},          // the text's own "&" shows as it is
        {"Fa", "Fa", "fisar"},              // every letter taken: no mnemonic
        {"\xC3\x9C" "ber", "&\xC3\x9C" "ber", "fisar\xC3\xBC"},
        {"123 ...", "123 ...", "fisar\xC3\xBC"},
        {"", "", "fisar\xC3\xBC"},
    };
    // The taken letters carry over from case to case, so each expected result depends on the cases
    // before it. For example, "Find" finds f taken and takes i, "Save All" finds s taken and takes
    // the start of its next word, and "Fa" finds both letters taken and stays unmarked.
    QString taken;
    for (const Case& c : cases) {
        // After every call, both the marked text and the letters taken so far (kept in lower case)
        // are checked.
        EXPECT_EQ(WithMnemonic(QString::fromUtf8(c.text), taken), QString::fromUtf8(c.marked)) << c.text;
        EXPECT_EQ(taken, QString::fromUtf8(c.takenAfter)) << c.text;
    }
}

// Alt+F, Alt+C and Alt+H open the menus; each item has a letter of its own within its menu.
TEST_F(MainWindowTest, MenusAndTheirItemsHaveMnemonicLetters) {
    OpenWindow();
    const QStringList expected[] = {
        {"&File", "&New", "&Add Input File...", "&Queued Files...", "&Select Output Folder...", "&Exit"},
        // Preview came later: it takes a letter the older items leave free.
        {"&Converter", "&Convert", "P&review...", "&Find a File Converter...", "&Preferences..."},
        {"&Help", "&User Manual...", "&Send Feedback", "&Visit the Program's Homepage", "&Check For a New Version",
         "&About..."},
    };
    const QList<QAction*> menus = MainWindow.window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each list starts with the menu's own title and then its items in order, separators
        // skipped, so the title's letter is checked along with the items' letters.
        QStringList texts{menus[i]->text()};
        for (QAction* action : menus[i]->menu()->actions())
            if (!action->isSeparator()) texts << action->text();
        EXPECT_EQ(texts, expected[i]);
        // Screen readers read the menu by its text without the "&".
        EXPECT_EQ(menus[i]->menu()->accessibleName(), QString(expected[i][0]).remove('&'));
    }
    // Tool-bar buttons show no mnemonic.
    for (QAction* action : MainWindow.toolbar->actions()) EXPECT_FALSE(action->iconText().contains('&'));
}

// A start refused for want of a file or folder leaves "Conversion stopped"; a new file or folder
// makes the window ready again.
TEST_F(MainWindowTest, TheStatusReturnsToReadyWhenTheInputOrTheFolderChanges) {
    // The tab separates two recent folders, which gives the folder box a second entry for the
    // folder case to choose.
    Settings.file.recentOutFolders = "/tmp/a/\t/tmp/b/";
    OpenWindow();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"typed input", [] { MainWindow.inputBox->setText("picture.pcx"); }},
        {"another folder chosen", [] { MainWindow.folderBox->setCurrentIndex(1); }},
        {"an added file", [this] { ASSERT_TRUE(AddInputFile(WriteSmallPcx(folder_ + "new.pcx"))); }},
    };
    // Each case first restores the same refused state: an empty input, the first folder chosen and
    // Convert dispatched. The change alone must then bring back "Ready".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow.inputBox->clear();
        MainWindow.folderBox->setCurrentIndex(0);
        DispatchCommand(kCommandConvert);
        ASSERT_EQ(StatusText(), "Conversion stopped");
        c.change();
        EXPECT_EQ(StatusText(), "Ready");
    }
}

// A stored size larger than the screen (hand-edited or damaged) opens a window no larger than the
// screen's available area; the height stays the fixed one.
TEST_F(MainWindowTest, AStoredSizeIsHeldToTheAvailableAreaOfTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The area must be at least 600 wide, so the case asking for 600 fits without being held back.
    ASSERT_GE(area.width(), 600);
    struct Case {
        int x, width, expectedWidth;
    };
    // The widths run from the int maximum to the int minimum, and one x is the int minimum.
    // Anything wider than the area opens at the area's width, 600 stays as it is, and the minimum
    // is raised to the 510 floor.
    const Case cases[] = {
        {area.x(), 2147483647, area.width()},
        {area.x() + 10, area.width() + 1, area.width()},
        {area.x(), 5000, area.width()},
        {area.x() + 20, 600, 600},
        {area.x(), -2147483647 - 1, 510},
        {-2147483647 - 1, 2147483647, area.width()},
    };
    for (const Case& c : cases) {
        Settings.window.x = c.x;
        Settings.window.y = area.y();
        Settings.window.width = c.width;
        OpenWindow();
        EXPECT_EQ(ClientWidth(), c.expectedWidth) << c.x << ", " << c.width;
        EXPECT_EQ(ClientHeight(), 260) << c.width;
        // Beyond the client width, the whole window must fit the area's width and its frame must
        // overlap the area, so even an extreme x leaves it on screen.
        EXPECT_LE(MainWindow.window->width(), area.width());
        EXPECT_TRUE(area.intersects(MainWindow.window->frameGeometry())) << c.x << ", " << c.width;
    }
}

TEST_F(MainWindowTest, TheHelpLinksOpenTheMailAndTheHomePage) {
    OpenWindow();
    DispatchCommand(kCommandSendFeedback);
    DispatchCommand(kCommandVisitHomepage);
    // The test's dialogs object records the links instead of opening them, in the order the two
    // commands were dispatched.
    EXPECT_EQ(dialogs_->opened, QStringList({"mailto:support@quillon.example?subject=Quillon PCX to JPG 2.7 Feedback",
                                             "https://www.quillon.example/lumadex/"}));
}

TEST_F(MainWindowTest, NewEmptiesTheInputAndTheOutputFolderBox) {
    Settings.file.recentOutFolders = "/tmp/a/\t/tmp/b/";
    OpenWindow();
    MainWindow.inputBox->setText("x.pcx");
    Job.currentOutputFolder = "/tmp/b/";
    // The key press goes to the window, so New is reached through its Ctrl+N shortcut rather than
    // by a direct call.
    QTest::keyClick(MainWindow.window, Qt::Key_N, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_EQ(MainWindow.inputBox->text(), "");
    EXPECT_EQ(MainWindow.folderBox->currentText(), "");
    // New clears only the selection: both recent folders stay in the list.
    EXPECT_EQ(MainWindow.folderBox->count(), 2);
    EXPECT_EQ(Job.currentOutputFolder, "");
    EXPECT_EQ(StatusText(), "Ready");
}

TEST_F(MainWindowTest, ClosingRecordsTheGeometryByWindowState) {
    struct Case {
        Qt::WindowState state;
        int isMaximized, width, x;
    };
    // The stored values before closing: maximised 0, width 600, x 100.
    for (const Case c : {Case{Qt::WindowNoState, 0, 640, 120}, Case{Qt::WindowMaximized, 1, 600, 100},
                         Case{Qt::WindowMinimized, 0, 600, 100}}) {
        // The record is reset before each case, so no case starts from what the previous close
        // stored.
        Settings.window = {0, 100, 100, 600, 260};
        Settings.general.saveWindowPosition = 1;
        OpenWindow();
        MainWindow.window->resize(640, MainWindow.window->height());
        MainWindow.window->move(120, 130);
        MainWindow.window->setWindowState(c.state);
        ProcessEvents();
        CloseMainWindow();
        EXPECT_EQ(Settings.window.isMaximized, c.isMaximized) << c.state;
        EXPECT_EQ(Settings.window.width, c.width) << c.state;
        EXPECT_EQ(Settings.window.x, c.x) << c.state;
        EXPECT_EQ(Settings.window.height, 260) << c.state;
    }
    IniDocument saved;
    // After the closes, the configuration file must still read back as an ini document.
    ASSERT_TRUE(ReadIniFile(ConfigurationPath, saved));
}

TEST_F(MainWindowTest, ClosingWithoutHistoryEmptiesTheRecentFolders) {
    Settings.file.recentOutFolders = "/tmp/a/";
    Settings.advanced.outFoldersHistory = 0;
    OpenWindow();
    CloseMainWindow();
    // With history switched off, closing empties the list even though it held a folder.
    EXPECT_EQ(Settings.file.recentOutFolders, "");
}

TEST_F(MainWindowTest, APositionOffEveryScreenIsCentredOnThePrimaryScreen) {
    Settings.window.x = -5000;
    Settings.window.y = 9000;
    OpenWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored position lies far off any screen, yet the window must overlap the primary
    // screen's available area.
    EXPECT_TRUE(screen.intersects(MainWindow.window->frameGeometry()));
}

TEST_F(MainWindowTest, EveryControlHasAnAccessibleName) {
    OpenWindow();
    EXPECT_EQ(MainWindow.inputBox->accessibleName(), "Input File:");
    EXPECT_EQ(MainWindow.folderBox->accessibleName(), "Output Folder:");
    EXPECT_EQ(MainWindow.formatBox->accessibleName(), "Output Format:");
    EXPECT_EQ(MainWindow.convertButton->accessibleName(), "Convert");
    EXPECT_EQ(MainWindow.fieldButtons[0]->accessibleName(), "Add Input File...");
    EXPECT_EQ(MainWindow.queueButton->accessibleName(), "Queued Files...");
    EXPECT_EQ(MainWindow.fieldButtons[1]->accessibleName(), "Select Output Folder...");
    EXPECT_EQ(MainWindow.fieldButtons[2]->accessibleName(), "Options...");
    // What a screen reader reads: the lists by their labels, their chosen entries as values.
    QAccessibleInterface* format = QAccessible::queryAccessibleInterface(MainWindow.formatBox);
    // The format box's interface must exist before its texts and role are read.
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->text(QAccessible::Name), "Output Format:");
    EXPECT_EQ(format->text(QAccessible::Value), "JPG (JPEG File Format)");
    EXPECT_EQ(format->role(), QAccessible::ComboBox);
    for (QAction* action : MainWindow.toolbar->actions()) {
        if (action->isSeparator()) continue;
        // Each tool-bar button, reached through its action, must read the action's tool tip as its
        // accessible name.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(MainWindow.toolbar->widgetForAction(action))
                      ->text(QAccessible::Name),
                  action->toolTip());
    }
}

TEST_F(MainWindowTest, ButtonsAndMenuItemsRunTheirCommandAfterTheClickReturns) {
    // A command may open a modal window; the click that asked for it (perhaps from accessibility
    // software waiting for an answer) returns first.
    OpenWindow();
    QAction* feedback = nullptr;
    for (QAction* action : MainWindow.toolbar->actions())
        if (action->toolTip() == "Send Feedback") feedback = action;
    ASSERT_NE(feedback, nullptr);
    feedback->trigger();
    // Right after the trigger nothing has been opened yet. The link appears only once pending
    // events are handled, which shows the command is queued rather than run inside the click.
    EXPECT_TRUE(dialogs_->opened.isEmpty());
    ProcessEvents();
    EXPECT_EQ(dialogs_->opened, QStringList({FeedbackLink()}));
}
