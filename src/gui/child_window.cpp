// Creation, placement and disposal of the main window's small child windows.
#include "gui/child_window.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "gui/main_window.h"

QDialog* MakeChildWindow(const QString& title, int width, int height) {
    auto* window = new QDialog(MainWindow.window,
                               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(title);
    window->setAccessibleName(title);
    window->setFixedSize(width, height);
    // Nothing else of the application takes input while a child window is open.
    window->setWindowModality(Qt::ApplicationModal);
    return window;
}

void ShowChildWindow(QDialog* window) {
    QRect around;
    if (MainWindow.window) around = MainWindow.window->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen()) around = screen->availableGeometry();
    window->move(around.center() - window->rect().center());
    window->show();
    DisableMainWindow();
    // Disabling the main window disables the windows it owns as well; this one stays usable.
    window->setEnabled(true);
    window->activateWindow();
}

void DisposeChildWindow(QDialog* window) {
    if (!window) return;
    window->hide();
    EnableMainWindow();
    if (MainWindow.window) MainWindow.window->setFocus();
    window->deleteLater();
}
