// The About window: banner, title, copyright, the web and mail links, OK.
#include "gui/about_window.h"

void OpenAboutWindow() {}
