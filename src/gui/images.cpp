// The numbered pictures: built-in artwork and the pictures themes put in their place.
//
// The built-in pictures are drawn as SVG in resources/icons and rendered by the build at every
// icon size and at double size (the module's resources :/pictures/NAME_SIZE.png). A picture is a
// QIcon that names those files; Qt reads a file only when a control first asks for that size, so
// loading costs next to nothing at start.
#include "gui/images.h"

#include <QGuiApplication>

#include <map>

#include "app/startup.h"
#include "base/text.h"

namespace {

std::map<int, QIcon> Pictures;

// The sizes rendered by the build: the five icon sizes of Interface/UI Size and their doubles.
constexpr int kBuiltInSizes[] = {16, 24, 32, 48, 64, 96, 128};

QIcon BuiltInIcon(const std::string& name) {
    const QString stem = QStringLiteral(":/pictures/") + QString::fromStdString(AsciiLower(name)) + '_';
    QIcon icon;
    for (int size : kBuiltInSizes) icon.addFile(stem + QString::number(size) + ".png", QSize(size, size));
    return icon;
}

QIcon ByName(const std::map<std::string, int>& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? QIcon() : ImageIcon(found->second);
}

}  // namespace

QIcon ImageIcon(int number) {
    const auto found = Pictures.find(number);
    return found == Pictures.end() ? QIcon() : found->second;
}

void SetImageIcon(int number, const QIcon& icon) { Pictures[number] = icon; }

QPixmap BannerImage() {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return ImageIcon(0).pixmap(QSize(kBannerWidth, kBannerHeight), ratio);
}

QIcon MenuIcon(const std::string& name) { return ByName(MenuIcons, name); }
QIcon ToolbarIcon(const std::string& name) { return ByName(ToolbarIcons, name); }
QIcon ButtonImage(const std::string& name) { return ByName(ButtonImages, name); }

void LoadBuiltInImages() {
    // One drawing per name: the same name in several maps shares one icon.
    std::map<std::string, QIcon> drawings;
    for (const auto* map : {&ButtonImages, &MenuIcons, &ToolbarIcons}) {
        for (const auto& [name, number] : *map) {
            QIcon& drawing = drawings[name];
            if (drawing.isNull()) drawing = BuiltInIcon(name);
            Pictures[number] = drawing;
        }
    }
    QIcon banner;
    banner.addFile(QStringLiteral(":/pictures/banner_360.png"), QSize(kBannerWidth, kBannerHeight));
    banner.addFile(QStringLiteral(":/pictures/banner_720.png"), QSize(2 * kBannerWidth, 2 * kBannerHeight));
    Pictures[0] = banner;
}

int IconPixelSize(int code) {
    static const int sizes[] = {16, 24, 32, 48, 64};
    return code >= 0 && code <= 4 ? sizes[code] : 16;
}
