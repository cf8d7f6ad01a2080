// The small child windows of the main window (About, file-converter search): built as dialogs
// with a close box only, shown at once without a blocking loop, the main window disabled while
// one is open.
#pragma once

#include <QString>

class QDialog;

// A dialog window with the given title and fixed client size, owned by the main window; not shown.
QDialog* MakeChildWindow(const QString& title, int width, int height);
// Centres the window on the main window (on the screen when there is none), shows it, disables
// the main window and gives the window the focus. Returns at once.
void ShowChildWindow(QDialog* window);
// Enables the main window, gives it the focus and disposes of the window (hidden now, deleted
// once control is back in the event loop, so this may run inside one of its own signals).
void DisposeChildWindow(QDialog* window);
