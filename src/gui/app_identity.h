// How the desktop knows the program: the application id that names its desktop entry, and the
// application icon on every window.
#pragma once

#include <QIcon>

// The application icon from 16 to 128 pixels, each size decoded when it is first asked for.
QIcon ApplicationIcon();
// Gives the running application its desktop entry name and icon, so that the desktop matches the
// windows with the menu entry and launcher.
void SetApplicationIdentity();
