// The single-image pipeline: load, transform, bring to the output depth, name and save.
#pragma once

#include <string>

#include "engine/bitmap.h"

// Converts the job's input path into one output file; true when the output was written.
// Never prints and never asks anything.
bool ConvertOneImage();
