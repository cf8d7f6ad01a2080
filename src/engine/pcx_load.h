// Loading a PCX file for the pipeline: the file is mapped into memory while the decoder reads it.
#pragma once

#include <string>

#include "engine/bitmap.h"

// Loads a file as PCX whatever its name; no bitmap when it cannot be loaded (see ReadPcx).
Bitmap LoadPcxFile(const std::string& path);
