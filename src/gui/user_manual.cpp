// The HTML user manual's place relative to the program folder.
#include "gui/user_manual.h"

#include <QDir>
#include <QFileInfo>

#include "base/platform.h"

QString FindUserManual(const std::string& programFolder) {
    const QString folder = QString::fromStdString(programFolder);
    // cleanPath resolves the "..": a program folder of "/usr/lib/lumadex/" gives
    // "/usr/share/lumadex/manual/index.html" for the installed place.
    const QString besideProgram = QDir::cleanPath(folder + "manual/index.html");
    const QString installed = QDir::cleanPath(folder + "../../share/lumadex/manual/index.html");
    // Only the build-folder place is checked for existence; the installed path is returned without
    // a check.
    if (QFileInfo(besideProgram).isFile()) return besideProgram;
    return installed;
}

QString UserManualPath() { return FindUserManual(ProgramFolder()); }
