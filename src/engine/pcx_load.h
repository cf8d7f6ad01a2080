// Loading a PCX file for the pipeline.
#pragma once

#include <string>

#include "engine/bitmap.h"

// Loads a file as PCX whatever its name; no bitmap when it cannot be read or decoded (see
// ReadPcx); only a regular file (or a link to one) is read, a pipe or device is refused without
// waiting. The file is read piece by piece while it is decoded, and closed before the picture
// is handed on.
Bitmap LoadPcxFile(const std::string& path);
