// The numbered pictures of window mode: built-in artwork, replaced by themes.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string>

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
