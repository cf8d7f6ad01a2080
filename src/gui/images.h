// The numbered pictures of window mode: built-in artwork, replaced by themes.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <string>
#include <vector>

// The picture of an image number; a null icon when the number holds none.
QIcon ImageIcon(int number);
// Replaces the picture of a number (a theme entry or a built-in picture).
void SetImageIcon(int number, const QIcon& icon);
// Picture number 0: the 360 x 40 banner of the About window (themes never replace it), at the
// screen's pixel density.
inline constexpr int kBannerWidth = 360;
inline constexpr int kBannerHeight = 40;
QPixmap BannerImage();

// By name through the three maps; null when the name is not in the map.
QIcon MenuIcon(const std::string& name);
QIcon ToolbarIcon(const std::string& name);
QIcon ButtonImage(const std::string& name);

// Fills every number of the three maps and picture 0 from the built-in artwork.
void LoadBuiltInImages();
// Interface/UI Size code to pixels: 0..4 give 16, 24, 32, 48, 64; anything else 16.
int IconPixelSize(int code);

// Pictures larger than this either way are never decoded.
inline constexpr int kMaxPictureSide = 1024;

// One rendering of a picture at its pixel size: PNG data in memory, or a resource of the module.
struct PictureRendering {
    QSize size;
    QByteArray png;
    QString resource;
};
// A picture made of renderings at several sizes. A rendering is decoded only when a control first
// asks for a size it serves (the smallest one at least that large, else the largest), so that
// making pictures costs nothing at start; it is scaled to the size asked for. One that cannot be
// decoded draws nothing.
QIcon RenderedPicture(std::vector<PictureRendering> renderings);
