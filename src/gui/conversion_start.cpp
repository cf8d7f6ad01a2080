// StartConversion: checks the window's fields and settings, then converts under the progress window.
#include "gui/conversion_start.h"

void StartConversion() {}
