// Window mode started with files: `lumadex picture.pcx`, "Open With" on one or several PCX
// files in a file manager, or folders given the same way.
#pragma once

// Adds every program parameter that names an existing file or folder (relative paths from the
// working folder) to the queue as a drop on the main window would (its folder proposed as the
// output folder) and returns true when any was given. Option parameters are left alone.
bool AddLoneFileParameter();
