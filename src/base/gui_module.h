// Loads the Qt module beside the executable, once, on first use.
#pragma once

#include <string>

#include "base/module_interface.h"

// Opens a module that lies in the program folder (its own symbols kept to itself); nullptr when
// it cannot be loaded, with the loader's reason in error.
void* OpenProgramModule(const char* fileName, std::string& error);

// The module's table, or nullptr when it cannot be loaded (the reason is kept for a message).
const LumadexModule* LoadGuiModule();
const char* GuiModuleError();
// One line on standard error when window mode cannot start because the module is missing.
void ReportMissingWindowModule();
// Uses a table that is already in this process instead of loading the module (tests that link
// the window code directly).
void UseGuiModule(const LumadexModule* module);
