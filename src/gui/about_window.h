// The About window (window 8): banner, title, copyright, the web and mail links, OK.
#pragma once

#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;

// The parts of the open About window; all null while it is closed.
struct AboutWindowParts {
    QDialog* window = nullptr;
    QLabel* banner = nullptr;     // control 358
    QFrame* panel = nullptr;      // control 362
    QLabel* title = nullptr;      // control 360
    QLabel* copyright = nullptr;  // control 361
    QLabel* webLink = nullptr;    // control 365
    QLabel* mailLink = nullptr;   // control 366
    QPushButton* ok = nullptr;    // control 370
};
extern AboutWindowParts AboutWindow;

// Builds and shows the window, disables the main window and returns at once; OK, Return, Escape
// and the close box close it.
void OpenAboutWindow();
// Closes the window and enables the main window; nothing when it is not open.
void CloseAboutWindow();

// What the two links open.
QString WebsiteAddress();
QString SupportMailLink();
