// Where the HTML user manual is, for the Help menu's "User Manual..." (F1).
#pragma once

#include <QString>

#include <string>

// The manual as seen from a program folder (ending in "/"): beside the program in a build folder,
// else in share/lumadex/manual/ of the installation (the program folder is <prefix>/lib/lumadex/).
// When neither exists, the installed place, so that opening it reports the missing file.
QString FindUserManual(const std::string& programFolder);
// The manual of the running program.
QString UserManualPath();
