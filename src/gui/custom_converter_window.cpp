// The file-converter search: two extensions turned into a search page of the web site.
#include "gui/custom_converter_window.h"

void OpenCustomConverterWindow() {}
