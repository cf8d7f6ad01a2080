// libFuzzer target for the PCX decoder: the header guard and the decoding of every kind, checked
// against a plain byte-by-byte decoding for 256-colour and RGB files and against a decoding from
// small pieces of the file, then the conversions that bring a picture to a depth the JPEG encoder
// takes. The thumbnail path too: the decoding reduced line by line at a size taken from the
// input, which must agree with the whole decoding, and its PNG.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/pcx_header.h"
#include "engine/pcx_palette.h"
#include "engine/pcx_reader.h"
#include "engine/pcx_thumbnail.h"
#include "engine/png_encode.h"

namespace {

// Pictures larger than this are loaded but not encoded, to keep the executions quick.
constexpr unsigned long long kMaxEncodedPixels = 1u << 16;

// The decoded scan lines the simplest way: one code at a time, a run carrying on across the end
// of a line, missing bytes left out.
std::vector<std::vector<std::uint8_t>> PlainLines(const PcxHeader& h, const std::uint8_t* next,
                                                  const std::uint8_t* end) {
    std::vector<std::vector<std::uint8_t>> lines(h.height);
    unsigned runLeft = 0;
    std::uint8_t value = 0;
    for (auto& line : lines) {
        while (line.size() < PcxLineBytes(h)) {
            if (runLeft > 0) {
                line.push_back(value);
                --runLeft;
                continue;
            }
            if (next == end) break;
            const std::uint8_t byte = *next++;
            if (h.encoding == 0 || (byte & 0xC0) != 0xC0) {
                line.push_back(byte);
                continue;
            }
            if (next == end) break;
            runLeft = byte & 0x3Fu;
            value = *next++;
        }
    }
    return lines;
}

int Brightness(const RGBQUAD& c) { return c.rgbRed + c.rgbGreen + c.rgbBlue; }

// A 256-colour or RGB picture must hold exactly the bytes of the plain decoding, and black (the
// darkest colour of a palette) where they are missing.
void CheckAgainstPlainDecoding(const Bitmap& bitmap, const PcxHeader& h, const std::uint8_t* data, std::size_t size) {
    if (h.bitsPerPixel != 8 || (h.planes != 1 && h.planes != 3)) return;
    const bool indexed = h.planes == 1;
    const std::uint8_t* last = size >= kPcxVgaPaletteBytes ? data + size - kPcxVgaPaletteBytes : nullptr;
    const std::size_t dataEnd = indexed && PcxHasVgaPalette(last, size) ? size - kPcxVgaPaletteBytes : size;
    const auto lines = PlainLines(h, data + kPcxHeaderSize, data + dataEnd);
    const RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    int darkest = 3 * 255;
    for (int i = 0; indexed && i < 256; ++i) darkest = std::min(darkest, Brightness(palette[i]));
    const std::size_t bpl = h.bytesPerLine;
    for (unsigned y = 0; y < h.height; ++y) {
        const std::vector<std::uint8_t>& line = lines[y];
        const BYTE* scan = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(h.height - 1 - y));
        for (unsigned x = 0; x < h.width; ++x) {
            if (indexed) {
                if (x < line.size() ? scan[x] != line[x] : Brightness(palette[scan[x]]) != darkest) std::abort();
                continue;
            }
            const bool complete = line.size() > 2 * bpl + x;
            const BYTE* pixel = scan + 3 * static_cast<std::size_t>(x);
            if (pixel[FI_RGBA_RED] != (complete ? line[x] : 0) || pixel[FI_RGBA_GREEN] != (complete ? line[bpl + x] : 0) ||
                pixel[FI_RGBA_BLUE] != (complete ? line[2 * bpl + x] : 0))
                std::abort();
        }
    }
}

// Both decodings hold the same bytes, padding and palette included.
bool SameBitmap(FIBITMAP* a, FIBITMAP* b) {
    if (!a || !b) return !a && !b;
    if (FreeImage_GetBPP(a) != FreeImage_GetBPP(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b) ||
        FreeImage_GetPitch(a) != FreeImage_GetPitch(b) || FreeImage_GetColorsUsed(a) != FreeImage_GetColorsUsed(b))
        return false;
    const std::size_t bytes = static_cast<std::size_t>(FreeImage_GetPitch(a)) * FreeImage_GetHeight(a);
    const std::size_t colours = FreeImage_GetColorsUsed(a);
    return std::memcmp(FreeImage_GetBits(a), FreeImage_GetBits(b), bytes) == 0 &&
           (colours == 0 || std::memcmp(FreeImage_GetPalette(a), FreeImage_GetPalette(b), colours * sizeof(RGBQUAD)) == 0);
}

// A decoded picture must have the size its header declares.
void ConvertAndEncode(const Bitmap& bitmap, const std::uint8_t* data, std::size_t size) {
    if (!bitmap) return;
    PcxHeader header;
    if (!ReadPcxHeader(data, size, header) || BitmapWidth(bitmap) != header.width ||
        BitmapHeight(bitmap) != header.height)
        std::abort();
    CheckAgainstPlainDecoding(bitmap, header, data, size);
    const Bitmap colour(FreeImage_ConvertTo24Bits(bitmap.get()));
    const Bitmap grey(FreeImage_ConvertTo8Bits(bitmap.get()));
    if (static_cast<unsigned long long>(BitmapWidth(bitmap)) * BitmapHeight(bitmap) > kMaxEncodedPixels) return;
    for (const Bitmap* picture : {&colour, &grey}) {
        if (!*picture) continue;
        FIMEMORY* out = FreeImage_OpenMemory();
        FreeImage_SaveToMemory(FIF_JPEG, picture->get(), out, 90);
        FreeImage_CloseMemory(out);
    }
}

// The thumbnail of the same input: made exactly when the decoder reads the file (and its size is
// within the thumbnail's limit), of the size FitWithin gives; with no reduction its pixels are the
// decoded picture's colours. Its PNG is made too.
void CheckThumbnail(const Bitmap& bitmap, const std::uint8_t* data, std::size_t size) {
    const unsigned side = 1 + (size > 0 ? data[size - 1] : 0) % 300;
    PcxThumbnail thumbnail;
    const bool made = ReadPcxThumbnail(data, size, side, thumbnail);
    if (made != (bitmap && !thumbnail.tooLarge)) std::abort();
    if (!made) return;
    unsigned width = 0, height = 0;
    FitWithin(BitmapWidth(bitmap), BitmapHeight(bitmap), side, width, height);
    const SmallPicture& p = thumbnail.picture;
    if (p.width != width || p.height != height || p.pixels.size() != std::size_t{width} * height * p.channels) std::abort();
    if (EncodePng(p, {{"Thumb::URI", "file:///fuzz.pcx"}}).empty()) std::abort();
    const unsigned longer = std::max(BitmapWidth(bitmap), BitmapHeight(bitmap));
    if (static_cast<unsigned long long>(BitmapWidth(bitmap)) * BitmapHeight(bitmap) > kMaxEncodedPixels ||
        longer > kMaxThumbnailSize)
        return;
    PcxThumbnail whole;
    if (!ReadPcxThumbnail(data, size, longer, whole)) std::abort();
    const bool alpha = BitmapDepth(bitmap) == 32;
    const Bitmap colour(alpha ? FreeImage_ConvertTo32Bits(bitmap.get()) : FreeImage_ConvertTo24Bits(bitmap.get()));
    if (!colour) return;
    const unsigned channels = alpha ? 4 : 3;
    constexpr unsigned kOrder[4] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
    for (unsigned y = 0; y < whole.picture.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(colour.get(), static_cast<int>(whole.picture.height - 1 - y));
        for (unsigned x = 0; x < whole.picture.width; ++x)
            for (unsigned k = 0; k < channels; ++k)
                if (whole.picture.pixels[(std::size_t{y} * whole.picture.width + x) * channels + k] != line[x * channels + kOrder[k]])
                    std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bitmap bitmap = ReadPcx(data, size);
    // Pieces of 1 to 160 bytes, so that codes, runs and lines straddle the ends of pieces.
    if (!SameBitmap(bitmap.get(), ReadPcx(data, size, 1 + size % 160).get())) std::abort();
    ConvertAndEncode(bitmap, data, size);
    CheckThumbnail(bitmap, data, size);
    return 0;
}
