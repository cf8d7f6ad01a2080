// The uninstall prompt (-U).
#pragma once

void ShowUninstallPrompt();
