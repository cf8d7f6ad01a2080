// The PCX decoder: every kind of PCX file the program reads, decoded in one pass over the pixel
// data that checks the run-length codes as it goes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/bitmap.h"

// How far decoding has got: called every few hundred kilobytes with the number of bytes from
// the start of the file that decoding no longer needs, so that a caller holding the file in a
// mapping can let go of the pages behind it.
struct PcxProgress {
    void (*finishedWith)(void* context, std::size_t bytes);
    void* context;
};

// Decodes a whole PCX file held in memory into a FreeImage bitmap: 1-bit for two colours,
// 4-bit for up to 16 colours, 8-bit for 256 colours, 24-bit for RGB and 32-bit for RGBA files.
// Applies the header guard itself. No bitmap for a file it cannot read; a file that ends early
// gives a picture whose missing part is black, and a run that reaches past the end of a scan
// line carries on into the next one.
Bitmap ReadPcx(const std::uint8_t* data, std::size_t size, const PcxProgress* progress = nullptr);
