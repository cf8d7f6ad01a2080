// Start-up tables: the image maps and theme list (window mode), the format lists and tables.
#pragma once

#include <map>
#include <string>

// Image numbers of the built-in pictures, by name.
extern std::map<std::string, int> ButtonImages;
extern std::map<std::string, int> MenuIcons;
extern std::map<std::string, int> ToolbarIcons;
// Theme file base name to display name (filled by window mode).
extern std::map<std::string, std::string> ThemeList;

// Creates the start-up tables in their order and fills the image maps.
void CreateStartupTables();
