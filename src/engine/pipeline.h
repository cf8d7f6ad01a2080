// The single-image pipeline: load, transform, bring to the output depth, name and save.
#pragma once

#include <string>

#include "engine/bitmap.h"
#include "engine/file_work.h"

// Loads the file's input and runs every step by the file's settings: the picture as it will be
// written (at the output depth), or none when it cannot be loaded or a step fails. Fills in the
// file's depths and naming size (the size stays 0 when the input could not be loaded).
Bitmap RenderPicture(FileWork& file);
// Converts the file's input into one output file by the file's settings and the job's output
// format; true when the output was written. Fills in the file's depths, naming size and output
// path. Never prints and never asks anything, and touches nothing shared but the output file.
bool ConvertOneImage(FileWork& file);
