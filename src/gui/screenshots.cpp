// MakeScreenshots: the main window with sample texts, copied from the screen and saved as JPEG.
#include "gui/screenshots.h"

void MakeScreenshots(const std::string&) {}
