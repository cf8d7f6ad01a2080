// Encoding a picture in the output format: the one encoder both a saved output file and the
// preview's in-memory copy come from, so that the two hold the same bytes; and decoding such bytes
// back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/bitmap.h"

// Encodes the bitmap in the format (a FREE_IMAGE_FORMAT) with the save flags into the stream.
// False when the encoder refuses the picture; the stream may then hold part of it.
bool EncodePictureToStream(FIBITMAP* bitmap, int format, int flags, std::FILE* stream);
// The same into memory: the bytes are appended to out.
bool EncodePictureToMemory(FIBITMAP* bitmap, int format, int flags, std::vector<std::uint8_t>& out);
// Decodes encoded bytes of the format back into a bitmap (a JPEG with the accurate inverse
// transform, as a careful viewer decodes it); no bitmap when they cannot be decoded. A JPEG is
// decoded at a reduced scale when reducedSide is given: the smallest of its decoder's scales
// (1/2, 1/4, 1/8) whose longer side is still at least reducedSide pixels.
Bitmap DecodePictureFromMemory(const std::vector<std::uint8_t>& bytes, int format, int reducedSide = 0);
