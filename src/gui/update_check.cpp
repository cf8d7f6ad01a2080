// The update check: interval, question, request and the three outcomes.
#include "gui/update_check.h"

void MaybeCheckForUpdates() {}
void CheckForUpdates() {}
