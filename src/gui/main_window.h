// The main window: its parts, its construction, the layout pass and the New command.
#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenuBar;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

// The parts of window 0, created once by CreateMainWindow. Pointers stay valid until the end;
// menus and tool bars are rebuilt in place after a theme or icon-size change.
struct MainWindowParts {
    QMainWindow* window = nullptr;
    QWidget* client = nullptr;          // the area below the tool bar
    QWidget* panel = nullptr;           // control 0
    QLabel* inputLabel = nullptr;       // control 1
    QLineEdit* inputBox = nullptr;      // control 2
    QLabel* folderLabel = nullptr;      // control 4
    QComboBox* folderBox = nullptr;     // control 5
    QLabel* formatLabel = nullptr;      // control 6
    QComboBox* formatBox = nullptr;     // control 7
    QPushButton* convertButton = nullptr;  // control 8
    QLabel* copyright = nullptr;        // control 11
    QToolBar* toolbar = nullptr;
    QToolButton* fieldButtons[3] = {};  // commands 5, 7 and 8
    QToolButton* queueButton = nullptr; // command 6, beside the input box: the queued files
    QLabel* status = nullptr;           // the status bar's one field
    int menuBarHeight = 0;
    int toolbarHeight = 0;              // T
    int statusBarHeight = 0;
    int panelTopOffset = 0;
    int rowBase = 30;
};
extern MainWindowParts MainWindow;

// The fixed client height and the smallest client width.
inline constexpr int kClientHeight = 260;
inline constexpr int kMinimumClientWidth = 510;

void CreateMainWindow();
void FinishMainWindow();
void BuildMainMenu();
void BuildMainToolbar();
void BuildFieldButtons();
// The resize handler; also run by RequestLayout.
void LayoutMainWindow();
// Queues one layout pass of the main window.
void RequestLayout();
void NewCommand();
// Window mode's end: records the geometry, trims the recent folders and saves config.ini.
void CloseMainWindow();

// The client size of the main window: the area below the menu bar.
int ClientWidth();
int ClientHeight();
// Moves and sizes window 0 from outer position and client width (the client height is fixed),
// held to the available area of the screen it opens on.
void PlaceMainWindow(int x, int y, int width, int height);

// The status bar's text.
void SetStatusText(const QString& text);
QString StatusText();

// While a child window is open the main window is disabled; these two keep that rule in one place.
void DisableMainWindow();
void EnableMainWindow();
