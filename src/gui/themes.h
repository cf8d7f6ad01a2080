// Theme packages: zip files in gfx/ of the program folder that replace the built-in pictures.
#pragma once

#include <string>

void DiscoverThemes();
std::string ReadThemeName(const std::string& key);
// Replaces pictures of the chosen maps from the package named by Interface/UI Theme.
void ApplyTheme(bool buttons, bool icons, bool toolbar);
std::string ReadThemeValue(const std::string& text, const std::string& section, const std::string& key);
std::string CleanThemeValue(const std::string& text);
// After the preferences are accepted: 2 the icon size changed, 1 the theme changed, 0 neither.
// formatIndex is the position selected in the preferences' output format list (-1: keep).
void RefreshInterfaceImages(int level, int formatIndex);
// Puts the current pictures back on the Convert button and the entries of the two lists.
void ReapplyControlImages();
