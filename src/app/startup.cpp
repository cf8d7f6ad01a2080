// Start-up tables: the format lists and tables, the image maps and the theme list.
#include "app/startup.h"

#include "base/platform.h"
#include "engine/format_tables.h"
#include "engine/input_files.h"
#include "engine/job.h"

// Image numbers run from 5 to 28 with 24 left out, and ToolbarIcons is built from MenuIcons below,
// so a name added there also gets a toolbar number.
std::map<std::string, int> ButtonImages;
std::map<std::string, int> MenuIcons;
std::map<std::string, int> ToolbarIcons;
std::map<std::string, std::string> ThemeList;

void CreateStartupTables() {
    CreateFormatLists();
    ThemeList.clear();
    ButtonImages = {{"Convert", 2}, {"InFiles", 3}, {"InFolder", 4}};
    MenuIcons = {{"New", 5},          {"Add", 6},          {"InFiles", 7},      {"InFolder", 8},
                 {"OutFolder", 9},    {"OutFormat", 10},   {"FavFolder", 11},   {"ImportFiles", 12},
                 {"ExportFiles", 13}, {"Exit", 14},        {"Copy", 15},        {"Delete", 16},
                 {"SelectAll", 17},   {"Convert", 18},     {"Error", 19},       {"Preferences", 20},
                 {"CustomConverter", 21}, {"Help", 22},    {"Preview", 23},     {"Email", 25},       {"Web", 26},
                 {"Updates", 27},     {"About", 28}};
    ToolbarIcons.clear();
    // Each toolbar number is the menu number plus 24: New 5 gives 29, About 28 gives 52. The clear
    // above means only names MenuIcons holds now remain after a repeated call.
    for (const auto& [name, number] : MenuIcons) ToolbarIcons[name] = number + 24;
    InputFiles.clear();
    InputExtensionTable.clear();
    OutputFormatTable.clear();
    AllowedInputExtensionList = {""};
    Job.programFolder = ProgramFolder();
}
