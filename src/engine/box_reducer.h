// Reducing a picture line by line with a box filter: every pixel of the small picture is the
// average of the part of the big one it covers, fractions of pixels at its edges weighed by how
// much of them it covers. Only a few rows of sums are held, never the big picture, so a picture
// of any size is reduced in the memory of its small copy. Two-colour lines are counted bit by bit
// a word at a time, so a 1-bit scan comes out in shades of grey rather than as noise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/pcx_reader.h"

// A small picture as plain pixels: rows top first, bytes R, G, B (and A for 4 channels).
struct SmallPicture {
    unsigned width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> pixels;
};

// The size a width x height picture takes to fit within size x size: the same when it fits,
// never enlarged, the aspect kept, at least one pixel each way.
void FitWithin(unsigned width, unsigned height, unsigned size, unsigned& fitWidth, unsigned& fitHeight);

// For one axis: where each big pixel goes (index `to`, and its weight there of kBoxUnit; the
// rest goes to to + 1), and the total weight each small pixel gathers.
struct BoxAxis {
    std::vector<std::uint32_t> to;
    std::vector<std::uint16_t> weight;
    std::vector<std::uint64_t> total;
    // Per small pixel: the first and last big pixel it covers and their weights in it.
    std::vector<std::uint32_t> first, last;
    std::vector<std::uint16_t> firstWeight, lastWeight;
};

inline constexpr unsigned kBoxUnit = 256;  // the weight of a whole big pixel

BoxAxis MakeBoxAxis(unsigned from, unsigned to);

// The state of one reduction: fed the decoder's lines in order (see PcxLayout for their
// layout), it writes each small row as soon as the last big line it covers has come.
struct BoxReducer {
    PcxLayout layout;
    BoxAxis across, down;
    unsigned sums;                        // sums per small pixel: 1 (ones of a 1-bit line), 3 or 4
    PcxRgb twoColours[2];                 // of a 1-bit picture
    std::vector<std::uint8_t> expanded;   // an indexed line as 24-bit pixels
    std::vector<std::uint64_t> line;      // the current big line summed across
    std::vector<std::uint64_t> rows[2];   // sums of the small row being gathered and the next
    unsigned row = 0;                     // the small row in rows[0]
    SmallPicture picture;
};

// Prepares a reduction of a picture of that layout to width x height (no larger than it).
void StartReducing(BoxReducer& reducer, const PcxLayout& layout, unsigned width, unsigned height);
// Adds big line y (lines come top first, each once).
void ReduceLine(BoxReducer& reducer, const std::uint8_t* line, unsigned y);
// The small picture, once the last line has been added.
SmallPicture FinishReducing(BoxReducer& reducer);
