// ShowUninstallPrompt: a small window with a ticked check box and Next.
#include "gui/uninstall_prompt.h"

void ShowUninstallPrompt() {}
