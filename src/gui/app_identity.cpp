// The application id and icon. The icon pictures are rendered from resources/app/lumadex.svg at
// build time and built into the module under :/app-icon/ (cmake/install.cmake), which also
// passes the application id that names the installed desktop entry.
#include "gui/app_identity.h"

#include <QApplication>
#include <QDir>

#include <vector>

#include "gui/images.h"

namespace {
// The window manager shows the window's icon in title bars, task lists and window switchers;
// larger sizes come from the installed icon theme through the desktop entry.
constexpr int kLargestWindowIcon = 128;
}  // namespace

QIcon ApplicationIcon() {
    // Each file is named after its size ("48.png"); a size is decoded only when it is asked for.
    std::vector<PictureRendering> renderings;
    const QDir folder(":/app-icon");
    for (const QString& name : folder.entryList(QDir::Files)) {
        const int side = QStringView(name).chopped(4).toInt();
        if (side > 0 && side <= kLargestWindowIcon) renderings.push_back({QSize(side, side), {}, folder.filePath(name)});
    }
    return RenderedPicture(std::move(renderings));
}

void SetApplicationIdentity() {
    QGuiApplication::setDesktopFileName(LUMADEX_APP_ID);
    QApplication::setWindowIcon(ApplicationIcon());
}
