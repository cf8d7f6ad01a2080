// What ties the window to the desktop: the user manual that F1 opens, the application id and
// the application icon.
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/platform.h"
#include "gui/app_identity.h"
#include "gui/commands.h"
#include "gui/main_window.h"
#include "gui/user_manual.h"
#include "gui_support.h"

TEST_F(MainWindowTest, F1OpensTheManualBesideTheProgram) {
    OpenWindow();
    QTest::keyClick(MainWindow.window, Qt::Key_F1);
    ProcessEvents();
    const QString manual = QString::fromStdString(ProgramFolder() + "manual/index.html");
    ASSERT_EQ(dialogs_->opened, QStringList({manual}));
    EXPECT_TRUE(std::filesystem::is_regular_file(manual.toStdString())) << "the build copies the manual there";
}

TEST_F(MainWindowTest, AnInstalledProgramFindsTheManualUnderShare) {
    // <prefix>/lib/lumadex/ holds the program, <prefix>/share/lumadex/manual/ the manual.
    const std::string program = folder_ + "usr/lib/lumadex/";
    const std::string manual = folder_ + "usr/share/lumadex/manual/index.html";
    std::filesystem::create_directories(program);
    EXPECT_EQ(FindUserManual(program).toStdString(), manual) << "missing: the installed place all the same";
    std::filesystem::create_directories(folder_ + "usr/share/lumadex/manual");
    std::ofstream(manual) << "<html></html>";
    EXPECT_EQ(FindUserManual(program).toStdString(), manual);
    // A manual beside the program (a build folder) comes first.
    std::filesystem::create_directories(program + "manual");
    std::ofstream(program + "manual/index.html") << "<html></html>";
    EXPECT_EQ(FindUserManual(program).toStdString(), program + "manual/index.html");
}

TEST(ApplicationIdentity, NamesTheDesktopEntryAndCarriesTheWindowIconFrom16To128) {
    SetApplicationIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "example.quillon.lumadex");
    const QIcon icon = QGuiApplication::windowIcon();
    QList<int> sizes;
    for (const QSize& size : icon.availableSizes()) sizes << size.width();
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, QList<int>({16, 24, 32, 48, 64, 128}));
    // Every size decodes to a picture of that size (the window manager asks for each).
    for (int side : sizes) {
        const QImage picture = icon.pixmap(QSize(side, side), 1.0).toImage();
        EXPECT_EQ(picture.size(), QSize(side, side)) << side;
        EXPECT_GT(qAlpha(picture.pixel(side / 2, side / 2)), 0) << side;
    }
}
