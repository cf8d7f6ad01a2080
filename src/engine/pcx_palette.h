// The colours of an indexed PCX file: the header's own colours, the CGA rules, the 256-colour
// palette at the end of the file, or fixed tables for files that carry none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/pcx_header.h"

struct PcxRgb {
    std::uint8_t r, g, b;
};

// Marker byte and 768 palette bytes at the end of a 256-colour file.
inline constexpr std::size_t kPcxVgaPaletteBytes = 1 + 768;

// Whether the last kPcxVgaPaletteBytes bytes of a file are the 256-colour palette: a 0x0C marker
// and 768 bytes. No for a file too short to hold the palette after its header.
bool PcxHasVgaPalette(const std::uint8_t* lastBytes, std::uint64_t fileSize);

// The colour table of an indexed file of a depth the decoder reads, one entry per index (2, 4,
// 8, 16 or 256). lastBytes: the last kPcxVgaPaletteBytes bytes of the file, or null when it is
// shorter.
std::vector<PcxRgb> PcxColourTable(const PcxHeader& header, const std::uint8_t* lastBytes, std::uint64_t fileSize);
