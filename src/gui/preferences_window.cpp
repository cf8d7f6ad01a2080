// The preferences window: categories, pages, Defaults, OK and Cancel.
#include "gui/preferences_window.h"

void OpenPreferencesWindow() {}
