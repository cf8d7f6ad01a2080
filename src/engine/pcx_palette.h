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

// Whether the file ends in the 256-colour palette: a 0x0C marker and 768 bytes.
bool PcxHasVgaPalette(const std::uint8_t* data, std::size_t size);

// The colour table of an indexed file, one entry per index its depth can hold (2, 4, 8, 16 or
// 256); data and size are the whole file, for the palette at its end.
std::vector<PcxRgb> PcxColourTable(const PcxHeader& header, const std::uint8_t* data, std::size_t size);
