// The PCX decoder: every kind of PCX file the program reads, decoded in one pass over the pixel
// data that checks the run-length codes as it goes. The pixel data is read piece by piece, so
// that only one piece of the file is in memory beside the decoded picture. The decoded lines go
// to a sink: a FreeImage bitmap (ReadPcx), or one that reduces the picture line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/bitmap.h"
#include "engine/pcx_header.h"
#include "engine/pcx_palette.h"

// Where the decoder reads a file from.
struct PcxInput {
    std::uint64_t size;  // of the whole file
    // Reads up to count bytes from offset into to; returns how many it read (fewer at the end).
    std::size_t (*read)(void* context, std::uint64_t offset, std::uint8_t* to, std::size_t count);
    void* context;
};

inline constexpr std::size_t kPcxPieceSize = 256 * 1024;

// The kind of picture the decoder hands on, in FreeImage's line layout: 1-bit (pixels from the
// high bit of each byte), 4-bit (high nibble first) and 8-bit indices into colours, 24-bit and
// 32-bit pixels with their bytes in FI_RGBA order.
struct PcxLayout {
    PcxHeader header;
    unsigned width, height;
    unsigned bits;      // 1, 4, 8, 24 or 32
    std::size_t pitch;  // bytes of a line, as FreeImage counts them (a multiple of four)
    std::vector<PcxRgb> colours;  // one per index, for 1, 4 and 8 bits
};

inline std::size_t PcxPitch(unsigned width, unsigned bits) {
    return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

// Where the decoded lines go, top line first. begin is told the picture's kind once, before any
// line, and may refuse it; line gives room of at least pitch bytes for line y, whose every pixel
// the decoder then writes (and, at 1, 4 and 8 bits, clears the padding) before passing it to
// lineDone (when set).
struct PcxLineSink {
    bool (*begin)(void* context, const PcxLayout& layout);
    std::uint8_t* (*line)(void* context, unsigned y);
    void (*lineDone)(void* context, unsigned y);
    void* context;
};

// Decodes a PCX file into the sink (see ReadPcx for what is read and how a damaged file ends).
// False when the file cannot be read or the sink refused it.
bool DecodePcx(const PcxInput& input, const PcxLineSink& sink, std::size_t pieceSize = kPcxPieceSize);

// Decodes a PCX file into a FreeImage bitmap: 1-bit for two colours, 4-bit for up to 16
// colours, 8-bit for 256 colours, 24-bit for RGB and 32-bit for RGBA files. Applies the header
// guard itself. No bitmap for a file it cannot read; a file that ends early gives a picture whose
// missing part is black, and a run that reaches past the end of a scan line carries on into the
// next one. The pixel data is read pieceSize bytes at a time.
Bitmap ReadPcx(const PcxInput& input, std::size_t pieceSize = kPcxPieceSize);

// A file held in memory as the decoder's input; the input refers to memory, which must outlive it.
struct PcxMemory {
    const std::uint8_t* data;
    std::size_t size;
};
PcxInput MemoryInput(PcxMemory& memory);

// The same for a file held in memory.
Bitmap ReadPcx(const std::uint8_t* data, std::size_t size, std::size_t pieceSize = kPcxPieceSize);
