// Window mode started with one file, as a file manager's "Open With" starts it.
#pragma once

// When the only program parameter is the path of an existing file with an input extension, adds
// that file as a drop on the main window would (input box filled, its folder proposed as the
// output folder) and returns true. Any other parameters are left alone.
bool AddLoneFileParameter();
