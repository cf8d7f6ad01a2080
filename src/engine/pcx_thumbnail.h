// A PCX file as a thumbnail: decoded and reduced at once, line by line, so that a picture of any
// size takes no more memory than its small copy and a few lines.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "engine/box_reducer.h"
#include "engine/pcx_reader.h"

// The largest thumbnail side asked for.
inline constexpr unsigned kMaxThumbnailSize = 4096;

// The most pixels of a picture of more than one bit per pixel that a thumbnail is made of (67
// megapixels): every pixel is looked at, and twice as many would take up to a second (16-colour
// planar files, whose indices are gathered pixel by pixel). Two-colour pictures are counted a
// word of 64 pixels at a time and are made whatever their size.
inline constexpr std::uint64_t kMaxThumbnailPixels = std::uint64_t{1} << 26;

struct PcxThumbnail {
    SmallPicture picture;          // fits within size x size
    unsigned width = 0, height = 0;  // of the file's picture
    bool tooLarge = false;           // refused for its size (see kMaxThumbnailPixels)
};

// The picture of a PCX file reduced to fit size x size (never enlarged); false for a file the
// decoder cannot read, a picture too large (tooLarge set) or a size of 0 or above
// kMaxThumbnailSize.
bool ReadPcxThumbnail(const PcxInput& input, unsigned size, PcxThumbnail& thumbnail);
// The same for a file, read only when it is a regular file; its status goes to info. NotOpened
// leaves the reason in errno.
enum class ThumbnailLoad { Made, NotOpened, NotRead, TooLarge };
ThumbnailLoad LoadPcxThumbnail(const std::string& path, unsigned size, PcxThumbnail& thumbnail, struct stat* info = nullptr);
// The same for a file held in memory.
bool ReadPcxThumbnail(const std::uint8_t* data, std::size_t size, unsigned side, PcxThumbnail& thumbnail);
