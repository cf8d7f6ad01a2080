// Loads the Qt module beside the executable, once, on first use.
#pragma once

#include "base/module_interface.h"

// The module's table, or nullptr when it cannot be loaded (the reason is kept for a message).
const LumadexModule* LoadGuiModule();
const char* GuiModuleError();
// One line on standard error when window mode cannot start because the module is missing.
void ReportMissingWindowModule();
// Uses a table that is already in this process instead of loading the module (tests that link
// the window code directly).
void UseGuiModule(const LumadexModule* module);
