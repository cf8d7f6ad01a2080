// The numbered pictures: built-in artwork and the pictures themes put in their place.
#include "gui/images.h"

#include <map>

#include "app/startup.h"

namespace {
std::map<int, QIcon> Pictures;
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
QPixmap BannerImage() { return QPixmap(); }
QIcon MenuIcon(const std::string& name) { return ByName(MenuIcons, name); }
QIcon ToolbarIcon(const std::string& name) { return ByName(ToolbarIcons, name); }
QIcon ButtonImage(const std::string& name) { return ByName(ButtonImages, name); }
void LoadBuiltInImages() {}
int IconPixelSize(int code) {
    static const int sizes[] = {16, 24, 32, 48, 64};
    return code >= 0 && code <= 4 ? sizes[code] : 16;
}
