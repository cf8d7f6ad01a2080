// Window mode's start and end: the application on the desktop's display, the configuration,
// texts, pictures and theme, the main window and its loop, and the saved configuration.
#include "gui/window_mode.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

#include "engine/input_files.h"
#include "gui/accessibility.h"
#include "gui/app_identity.h"
#include "gui/commands.h"
#include "gui/field_controls.h"
#include "gui/hand_over_listener.h"
#include "gui/images.h"
#include "gui/input_queue.h"
#include "gui/lone_file_start.h"
#include "gui/main_window.h"
#include "gui/themes.h"
#include "gui/toolkit_messages.h"
#include "settings/configuration.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {
// The application keeps references to its arguments for its whole life.
int ArgumentCount = 1;
char Name[] = "lumadex";
char* Arguments[] = {Name, nullptr};

void NoDisplay(const char* why) {
    std::fprintf(stderr, "lumadex: cannot open a window: %s; use -i FILE to convert from the console\n", why);
}
}  // namespace

bool StartWindowApplication() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    if (QCoreApplication::instance()) {
        NoDisplay("another kind of application is already running");
        return false;
    }
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformChosen) {
        const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        if (!x11 && !wayland) {
            NoDisplay("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
            return false;
        }
        // Qt tries these in order; reaching the off-screen one means no display could be opened.
        qputenv("QT_QPA_PLATFORM", wayland && !x11 ? "wayland;xcb;offscreen" : "xcb;wayland;offscreen");
        // Qt complains about every platform that fails; those lines matter only if one opens.
        HoldToolkitMessages();
    }
    auto* application = new QApplication(ArgumentCount, Arguments);
    InstallAccessibleNames();
    if (!platformChosen) qunsetenv("QT_QPA_PLATFORM");
    ReleaseToolkitMessages(QGuiApplication::platformName() != "offscreen");
    if (!platformChosen && QGuiApplication::platformName() == "offscreen") {
        delete application;
        NoDisplay("the display could not be opened");
        return false;
    }
    QApplication::setOrganizationName("Quillon");
    QApplication::setApplicationName("lumadex");
    SetApplicationIdentity();
    QApplication::setQuitOnLastWindowClosed(false);
    return true;
}

void LoadInterfaceImages() {
    LoadBuiltInImages();
    DiscoverThemes();
    ApplyTheme(true, true, true);
}

void RunWindowMode() {
    if (!StartWindowApplication()) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetDesktopSizeForDefaults(screen->geometry().width(), screen->geometry().height());
    LoadConfiguration();
    LoadTexts();
    LoadInterfaceImages();
    InputFileAddedHook = ShowAddedInputFile;
    CreateMainWindow();
    FinishMainWindow();
    AddLoneFileParameter();
    StartHandOverListener();
    RunMainLoop();
    StopHandOverListener();
    CancelQueueWalk();
    CloseMainWindow();
}
