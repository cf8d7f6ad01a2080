// Writing a small picture as a PNG file in memory, with text chunks: the thumbnail format. Made
// with zlib alone, so that a thumbnail run loads no picture library.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/box_reducer.h"

// Keywords and texts of tEXt chunks; a keyword is 1 to 79 printable Latin-1 characters.
using PngTexts = std::vector<std::pair<std::string, std::string>>;

// The picture (3 or 4 channels) as the bytes of a PNG file; empty when it cannot be encoded.
std::string EncodePng(const SmallPicture& picture, const PngTexts& texts);
