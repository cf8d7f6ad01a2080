// Theme packages: discovery, display names and applying a package's pictures.
#include "gui/themes.h"

void DiscoverThemes() {}
std::string ReadThemeName(const std::string& key) { return key; }
void ApplyTheme(bool, bool, bool) {}
std::string ReadThemeValue(const std::string&, const std::string&, const std::string&) { return ""; }
std::string CleanThemeValue(const std::string& text) { return text; }
void RefreshInterfaceImages(int, int) {}
void ReapplyControlImages() {}
