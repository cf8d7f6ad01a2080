// The PCX decoder: every kind of PCX file the program reads, decoded in one pass over the pixel
// data that checks the run-length codes as it goes. The pixel data is read piece by piece, so
// that only one piece of the file is in memory beside the decoded picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/bitmap.h"

// Where the decoder reads a file from.
struct PcxInput {
    std::uint64_t size;  // of the whole file
    // Reads up to count bytes from offset into to; returns how many it read (fewer at the end).
    std::size_t (*read)(void* context, std::uint64_t offset, std::uint8_t* to, std::size_t count);
    void* context;
};

inline constexpr std::size_t kPcxPieceSize = 256 * 1024;

// Decodes a PCX file into a FreeImage bitmap: 1-bit for two colours, 4-bit for up to 16
// colours, 8-bit for 256 colours, 24-bit for RGB and 32-bit for RGBA files. Applies the header
// guard itself. No bitmap for a file it cannot read; a file that ends early gives a picture whose
// missing part is black, and a run that reaches past the end of a scan line carries on into the
// next one. The pixel data is read pieceSize bytes at a time.
Bitmap ReadPcx(const PcxInput& input, std::size_t pieceSize = kPcxPieceSize);

// The same for a file held in memory.
Bitmap ReadPcx(const std::uint8_t* data, std::size_t size, std::size_t pieceSize = kPcxPieceSize);
