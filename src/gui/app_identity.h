// How the desktop knows the program: the application id that names its desktop entry, and the
// application icon on every window.
#pragma once

#include <QIcon>

// The application icon at every size the program carries (16 to 256 pixels).
QIcon ApplicationIcon();
// Gives the running application its desktop entry name and icon, so that the desktop matches the
// windows with the menu entry and launcher.
void SetApplicationIdentity();
