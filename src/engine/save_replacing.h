// Saving a picture so that a failed save loses nothing.
#pragma once

#include <string>

#include "engine/bitmap.h"

// Saves a bitmap so that a failed save loses nothing: the picture is written to a new file
// beside the target and renamed over it only when the save succeeded (WriteFileReplacing: no
// link at either name is followed, a replaced file keeps its permissions). On failure nothing is
// left behind and an existing target is as it was. Several threads may save at once.
bool SaveBitmapReplacing(FIBITMAP* bitmap, int format, const std::string& path, int flags);
