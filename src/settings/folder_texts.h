// One spelling per folder: the texts of output folders as they are compared, remembered and kept
// in the recent output folders of config.ini.
#pragma once

#include <string>
#include <string_view>

// The folder with a trailing "/", no doubled "/" and no "." parts: "/a//./b" gives "/a/b/",
// "./out" gives "out/". An empty text stays empty; a text of "." parts only gives "./".
// Letter case is kept.
std::string NormalFolderText(std::string_view folder);
// True when the two texts name one folder: their normal forms are equal without regard to case.
bool SameFolderText(std::string_view a, std::string_view b);
// A tab-separated folder list with every entry trimmed of spaces and normalised, empty entries
// and later spellings of an earlier folder left out, the order kept.
std::string TidyFolderList(std::string_view list);
