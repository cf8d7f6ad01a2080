// The application id and icon. The icon pictures are rendered from resources/app/lumadex.svg at
// build time and built into the module under :/app-icon/ (cmake/install.cmake), which also
// passes the application id that names the installed desktop entry.
#include "gui/app_identity.h"

#include <QApplication>
#include <QDir>

QIcon ApplicationIcon() {
    QIcon icon;
    const QDir folder(":/app-icon");
    for (const QString& name : folder.entryList(QDir::Files)) icon.addFile(folder.filePath(name));
    return icon;
}

void SetApplicationIdentity() {
    QGuiApplication::setDesktopFileName(LUMADEX_APP_ID);
    QApplication::setWindowIcon(ApplicationIcon());
}
