// Keeping output files below the output folder: the filename mask and the final output path.
#pragma once

#include <string>

// False for a mask that could leave the output folder: one that starts with "/" or has a ".."
// part between slashes. A mask may name sub-folders below the output folder ("%yyyy%/%n%.%ext%").
bool FilenameMaskStaysInside(const std::string& mask);
// True when path lies below the output folder: it starts with the folder, and what follows has
// no ".." part and ends in a file name (not empty, "." or ".."). The folder may lack its final
// "/". Token values (an input named "...pcx" gives the name "..") are caught here, at save time.
bool OutputPathInsideFolder(const std::string& path, const std::string& folder);
