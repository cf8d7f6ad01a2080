// Loading a PCX file for the pipeline.
#pragma once

#include <sys/stat.h>

#include <string>

#include "engine/bitmap.h"
#include "engine/pcx_reader.h"

// Loads a file as PCX whatever its name; no bitmap when it cannot be read or decoded (see
// ReadPcx); only a regular file (or a link to one) is read, a pipe or device is refused without
// waiting. The file is read piece by piece while it is decoded, and closed before the picture
// is handed on.
Bitmap LoadPcxFile(const std::string& path);

// The same file decoded into a sink (see DecodePcx); the file's status goes to info when given.
enum class PcxFileDecode { Decoded, NotOpened, NotDecoded };
PcxFileDecode DecodePcxFile(const std::string& path, const PcxLineSink& sink, struct stat* info = nullptr);
