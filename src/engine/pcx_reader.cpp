// The PCX decoder. Where the file's scan line has the bitmap's layout (1-bit, 4-bit packed and
// 256-colour files) the run-length codes are decoded straight into the bitmap's lines; RGB and
// RGBA files are decoded into one line buffer whose planes are then interleaved, and the other
// indexed kinds into one line buffer that is then turned into indices pixel by pixel. The pixel
// data comes in pieces; a piece's unread last bytes are kept in front of the next one.
#include "engine/pcx_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/pcx_header.h"
#include "engine/pcx_palette.h"

namespace {

// Runs are stored this many bytes at a time where there is room for it after the line.
constexpr std::size_t kRunStore = 64;
// Room a step of the fastest loop may write: 64 bytes of literals and a run of up to 64.
constexpr std::size_t kFarFromEnd = 64 + 64;
// Data a step of the fastest loop may read: a block of 64 bytes, the value after a code at its
// end, and the 64 bytes copied from the last literal.
constexpr std::ptrdiff_t kBlockReach = 64 + 1 + 64;

// The pixel data of a file, read piece by piece into a buffer.
struct Pieces {
    const PcxInput& input;
    std::uint64_t offset;   // of the next byte to read
    std::uint64_t dataEnd;  // where the pixel data ends in the file
    std::vector<std::uint8_t> buffer;
};

// The pixel data as a stream of decoded bytes. A run that reaches past the end of a line carries
// on into the next one, so no run can write outside the line it is decoded into.
struct PixelStream {
    const std::uint8_t* next;
    const std::uint8_t* end;  // of the bytes at hand
    bool runLength;
    Pieces* pieces;  // null when the bytes at hand are all there is
    unsigned runLeft = 0;
    std::uint8_t runValue = 0;
};

// Keeps the unread bytes at hand and reads the next piece after them. False when the data has
// no more, and then the bytes at hand are all there is.
bool ReadMore(PixelStream& s) {
    Pieces& p = *s.pieces;
    const auto kept = static_cast<std::size_t>(s.end - s.next);
    std::memmove(p.buffer.data(), s.next, kept);
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(p.buffer.size() - kept, p.dataEnd - p.offset));
    const std::size_t got = wanted ? p.input.read(p.input.context, p.offset, p.buffer.data() + kept, wanted) : 0;
    p.offset += got;
    s.next = p.buffer.data();
    s.end = s.next + kept + got;
    if (got == 0) s.pieces = nullptr;
    return got > 0;
}

// Bit 7 is set in every byte of the word that is a run code (its two top bits set).
std::uint64_t RunCodes(std::uint64_t word) { return word & (word << 1) & 0x8080808080808080u; }

// How many bytes of a word, in file order, come before its first run code (8 when none).
unsigned LiteralsBefore(std::uint64_t codes) {
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<unsigned>(std::countr_zero(codes)) / 8;
    else
        return static_cast<unsigned>(std::countl_zero(codes)) / 8;
}

// Bit i is set when byte i of the 64 bytes at p looks like a run code.
std::uint64_t CodeLikeBytes(const std::uint8_t* p) {
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_and_si128(v, _mm_slli_epi16(v, 1))));
        mask |= bits << (16 * i);
    }
#else
    for (int i = 0; i < 8; ++i) {
        std::uint64_t word;
        std::memcpy(&word, p + 8 * i, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        // Bit 7 of every byte gathered into the top byte.
        mask |= ((RunCodes(word) >> 7) * 0x0102040810204080u >> 56) << (8 * i);
    }
#endif
    return mask;
}

// Of a block that starts at a code or a literal byte, the bytes that are run codes: in a row of
// code-like bytes the first is a code, the next its value, and so on by turns.
std::uint64_t RunCodesOfBlock(std::uint64_t codeLike) {
    constexpr std::uint64_t kEven = 0x5555555555555555u;
    const std::uint64_t starts = codeLike & ~(codeLike << 1);
    // Adding a row's first bit clears the row; rows that start at an even place are left in fromEven.
    const std::uint64_t fromEven = codeLike & ~(codeLike + (starts & kEven));
    return (fromEven & kEven) | (codeLike & ~fromEven & ~kEven);
}

// Copies 16 bytes, whatever part of them is wanted.
void Copy16(std::uint8_t* to, const std::uint8_t* from) { std::memcpy(to, from, 16); }

// Decodes bytes filled to count of a line into out, where room >= count bytes may be written
// (those after count are scratch), from the bytes at hand, leaving at least `keep` of them
// unread. Returns how far the line is filled.
std::size_t DecodeRuns(PixelStream& s, std::uint8_t* out, std::size_t filled, std::size_t count, std::size_t room,
                       std::ptrdiff_t keep) {
    const std::size_t pending = std::min<std::size_t>(s.runLeft, count - filled);
    std::memset(out + filled, s.runValue, pending);
    filled += pending;
    s.runLeft -= static_cast<unsigned>(pending);
    const std::uint8_t* in = s.next;
    // Far from the end of the line and of the data: 64 bytes of data at a time, whose run codes
    // are found all at once; the literal bytes before each run are copied in one go.
    while (count - filled >= kFarFromEnd && s.end - in >= kBlockReach) {
        std::uint64_t codes = RunCodesOfBlock(CodeLikeBytes(in));
        std::size_t at = 0;  // next byte of the block
        while (codes != 0 && count - filled >= kFarFromEnd) {
            const auto code = static_cast<std::size_t>(std::countr_zero(codes));
            codes &= codes - 1;
            Copy16(out + filled, in + at);
            if (code - at > 16)
                for (std::size_t i = 16; i < 64; i += 16) Copy16(out + filled + i, in + at + i);
            filled += code - at;
            const unsigned length = in[code] & 0x3Fu;
            const std::uint8_t value = in[code + 1];
            const std::uint64_t word = value * 0x0101010101010101u;
            std::memcpy(out + filled, &word, 8);
            std::memcpy(out + filled + 8, &word, 8);
            if (length > 16) std::memset(out + filled + 16, value, 48);
            filled += length;
            at = code + 2;
        }
        if (codes != 0 || count - filled < 64) {  // near the end of the line: the rest the careful way
            in += at;
            break;
        }
        if (at < 64) {
            for (std::size_t i = 0; i < 64; i += 16) Copy16(out + filled + i, in + at + i);
            filled += 64 - at;
            at = 64;
        }
        in += at;
    }
    // While a word of data and of room is left: up to eight literal bytes at once, or one run.
    while (filled < count && room - filled >= 8 && s.end - in >= 8) {
        std::uint64_t word;
        std::memcpy(&word, in, 8);
        const unsigned literals = LiteralsBefore(RunCodes(word));
        if (literals > 0) {
            std::memcpy(out + filled, &word, 8);
            const std::size_t taken = std::min<std::size_t>(literals, count - filled);
            filled += taken;
            in += taken;
            continue;
        }
        const unsigned length = in[0] & 0x3Fu;
        const std::uint8_t value = in[1];
        in += 2;
        const std::size_t taken = std::min<std::size_t>(length, count - filled);
        std::memset(out + filled, value, room - filled >= kRunStore ? kRunStore : taken);
        filled += taken;
        if (taken < length) {
            s.runLeft = length - static_cast<unsigned>(taken);
            s.runValue = value;
        }
    }
    // Byte by byte near the end of the data or of the room.
    while (filled < count && s.end - in > keep) {
        const std::uint8_t byte = *in++;
        if ((byte & 0xC0) != 0xC0) {
            out[filled++] = byte;
            continue;
        }
        if (in == s.end) break;
        const unsigned length = byte & 0x3Fu;
        const std::uint8_t value = *in++;
        const std::size_t taken = std::min<std::size_t>(length, count - filled);
        std::memset(out + filled, value, taken);
        filled += taken;
        if (taken < length) {
            s.runLeft = length - static_cast<unsigned>(taken);
            s.runValue = value;
        }
    }
    s.next = in;
    return filled;
}

// Fills out with the next scan line of count bytes (all planes), reading pieces as needed; see
// DecodeRuns. Returns how many bytes it could fill before the data ran out.
std::size_t NextLine(PixelStream& s, std::uint8_t* out, std::size_t count, std::size_t room) {
    std::size_t filled = 0;
    for (;;) {
        if (s.runLength) {
            // While more can be read, a code byte at the very end of the bytes at hand waits for
            // its value.
            filled = DecodeRuns(s, out, filled, count, room, s.pieces ? 1 : 0);
        } else {
            const std::size_t taken = std::min(count - filled, static_cast<std::size_t>(s.end - s.next));
            std::memcpy(out + filled, s.next, taken);
            s.next += taken;
            filled += taken;
        }
        if (filled == count || !s.pieces) return filled;
        ReadMore(s);
    }
}

unsigned DarkestIndex(const std::vector<PcxRgb>& colours) {
    unsigned best = 0;
    for (unsigned i = 1; i < colours.size(); ++i)
        if (colours[i].r + colours[i].g + colours[i].b < colours[best].r + colours[best].g + colours[best].b)
            best = i;
    return best;
}

// How many pixels from the left of a line are complete when only filled bytes of it were
// decoded: a pixel needs its bytes in every plane, and the last plane comes last.
unsigned CompletePixels(const PcxHeader& h, std::size_t filled) {
    const std::size_t before = static_cast<std::size_t>(h.planes - 1) * h.bytesPerLine;
    if (filled <= before) return 0;
    const std::uint64_t bits = static_cast<std::uint64_t>(filled - before) * 8;
    return static_cast<unsigned>(std::min<std::uint64_t>(h.width, bits / h.bitsPerPixel));
}

// Line y (top first) of the sink, told complete by Done once it is filled.
std::uint8_t* SinkLine(const PcxLineSink& sink, unsigned y) { return sink.line(sink.context, y); }
void Done(const PcxLineSink& sink, unsigned y) {
    if (sink.lineDone) sink.lineDone(sink.context, y);
}

// One plane whose scan line is the bitmap's: 1 bit, 4 bits packed or 8 bits per pixel. Pixels
// the data does not reach are black; bits and bytes past the width are left clear.
void DecodeStraight(const PcxHeader& h, PixelStream& stream, const PcxLineSink& sink, std::size_t pitch,
                    unsigned black) {
    const unsigned bits = h.bitsPerPixel;
    const std::size_t widthBits = static_cast<std::size_t>(h.width) * bits;
    const std::size_t widthBytes = (widthBits + 7) / 8;
    const std::size_t lineBytes = h.bytesPerLine;
    const bool inPlace = lineBytes <= pitch;
    std::vector<std::uint8_t> buffer(inPlace ? 0 : lineBytes + kRunStore);
    const auto blackByte = static_cast<std::uint8_t>(bits == 1 ? (black ? 0xFF : 0) : bits == 4 ? black * 0x11 : black);
    const auto lastByteMask = static_cast<std::uint8_t>(widthBits % 8 ? 0xFF << (8 - widthBits % 8) : 0xFF);
    for (unsigned y = 0; y < h.height; ++y) {
        std::uint8_t* scan = SinkLine(sink, y);
        std::size_t filled;
        if (inPlace) {
            filled = std::min(widthBytes, NextLine(stream, scan, lineBytes, pitch));
        } else {
            filled = std::min(widthBytes, NextLine(stream, buffer.data(), lineBytes, buffer.size()));
            std::memcpy(scan, buffer.data(), filled);
        }
        std::memset(scan + filled, blackByte, widthBytes - filled);
        scan[widthBytes - 1] &= lastByteMask;
        std::memset(scan + widthBytes, 0, pitch - widthBytes);
        Done(sink, y);
    }
}

// Two pixels of 32 bits (blue, green, red, unused) as six bytes, in the low bytes of the result.
std::uint64_t TwoPixels(std::uint64_t quad) { return (quad & 0xFFFFFFu) | ((quad >> 8) & 0xFFFFFF000000u); }

// count pixels from the red, green and blue planes of a scan line into a 24-bit bitmap line.
void InterleaveRgb(const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue, std::uint8_t* pixel,
                   unsigned count) {
    unsigned x = 0;
#if defined(__SSE2__) && defined(__x86_64__) && FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR
    // Sixteen pixels at a time: the planes interleaved into pixels of 32 bits, which are stored
    // six bytes at a time. Each store writes two bytes too many, which the next one overwrites,
    // so at least one pixel is left for the loop below.
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 < count; x += 16, pixel += 48) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(red + x));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(green + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blue + x));
        const __m128i blueGreen[2] = {_mm_unpacklo_epi8(b, g), _mm_unpackhi_epi8(b, g)};
        const __m128i redZero[2] = {_mm_unpacklo_epi8(r, zero), _mm_unpackhi_epi8(r, zero)};
        for (int half = 0; half < 2; ++half) {
            const __m128i quads[2] = {_mm_unpacklo_epi16(blueGreen[half], redZero[half]),
                                      _mm_unpackhi_epi16(blueGreen[half], redZero[half])};
            for (int q = 0; q < 2; ++q) {
                const std::uint64_t pixels[2] = {
                    TwoPixels(static_cast<std::uint64_t>(_mm_cvtsi128_si64(quads[q]))),
                    TwoPixels(static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(quads[q], quads[q]))))};
                std::uint8_t* to = pixel + 24 * half + 12 * q;
                std::memcpy(to, &pixels[0], 8);
                std::memcpy(to + 6, &pixels[1], 8);
            }
        }
    }
#endif
    for (; x < count; ++x, pixel += 3) {
        pixel[FI_RGBA_RED] = red[x];
        pixel[FI_RGBA_GREEN] = green[x];
        pixel[FI_RGBA_BLUE] = blue[x];
    }
}

// Three planes (red, green, blue) make a 24-bit picture, four (with alpha) a 32-bit one.
// Pixels the data does not reach are black (and opaque).
void DecodeTrueColour(const PcxHeader& h, PixelStream& stream, const PcxLineSink& sink) {
    const std::size_t lineBytes = static_cast<std::size_t>(PcxLineBytes(h));
    std::vector<std::uint8_t> line(lineBytes + kRunStore);
    const std::uint8_t* red = line.data();
    const std::uint8_t* green = red + h.bytesPerLine;
    const std::uint8_t* blue = green + h.bytesPerLine;
    const std::uint8_t* alpha = blue + h.bytesPerLine;
    for (unsigned y = 0; y < h.height; ++y) {
        const unsigned complete = CompletePixels(h, NextLine(stream, line.data(), lineBytes, line.size()));
        std::uint8_t* pixel = SinkLine(sink, y);
        if (h.planes == 3) {
            InterleaveRgb(red, green, blue, pixel, complete);
            std::memset(pixel + static_cast<std::size_t>(complete) * 3, 0, static_cast<std::size_t>(h.width - complete) * 3);
        } else {
            for (unsigned x = 0; x < h.width; ++x, pixel += 4) {
                const bool here = x < complete;
                pixel[FI_RGBA_RED] = here ? red[x] : 0;
                pixel[FI_RGBA_GREEN] = here ? green[x] : 0;
                pixel[FI_RGBA_BLUE] = here ? blue[x] : 0;
                pixel[FI_RGBA_ALPHA] = here ? alpha[x] : 255;
            }
        }
        Done(sink, y);
    }
}

void SetIndex(std::uint8_t* scan, unsigned x, unsigned index) {
    std::uint8_t& b = scan[x / 2];
    b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | index) : static_cast<std::uint8_t>((b & 0x0F) | (index << 4));
}

// The remaining indexed kinds, whose indices are spread over planes (1 bit x 2, 3 or 4 planes)
// or packed two bits to a pixel (CGA): a 4-bit picture made index by index.
void DecodeIndexed(const PcxHeader& h, PixelStream& stream, const PcxLineSink& sink, unsigned black) {
    const unsigned bits = h.bitsPerPixel;
    const unsigned mask = (1u << bits) - 1;
    const std::size_t lineBytes = static_cast<std::size_t>(PcxLineBytes(h));
    std::vector<std::uint8_t> line(lineBytes + kRunStore);
    for (unsigned y = 0; y < h.height; ++y) {
        const unsigned complete = CompletePixels(h, NextLine(stream, line.data(), lineBytes, line.size()));
        std::uint8_t* scan = SinkLine(sink, y);
        for (unsigned x = 0; x < h.width; ++x) {
            unsigned index = black;
            if (x < complete) {
                index = 0;
                const std::size_t offset = static_cast<std::size_t>(x) * bits / 8;
                const unsigned shift = 8 - bits - (x * bits) % 8;
                for (unsigned plane = 0; plane < h.planes; ++plane) {
                    const std::uint8_t byte = line[static_cast<std::size_t>(plane) * h.bytesPerLine + offset];
                    index |= ((byte >> shift) & mask) << (plane * bits);
                }
            }
            SetIndex(scan, x, index);
        }
        Done(sink, y);
    }
}

// The depths the decoder reads (bits per pixel and planes of the header).
bool Handles(const PcxHeader& h) {
    switch (h.bitsPerPixel) {
        case 1: return h.planes >= 1 && h.planes <= 4;                   // 2, 4, 8 or 16 colours
        case 2: case 4: return h.planes == 1;                             // CGA, 16 colours packed
        case 8: return h.planes == 1 || h.planes == 3 || h.planes == 4;  // 256, RGB, RGBA
        default: return false;
    }
}

// Writers of two-colour, 256-colour and RGB files put dots per inch in the header. Older
// 4- and 16-colour files often hold the screen size there (320 x 200, 640 x 350), so those keep
// the bitmap's default.
void SetResolution(const PcxHeader& h, FIBITMAP* bitmap) {
    const bool dotsPerInch = (h.bitsPerPixel == 1 && h.planes == 1) || (h.bitsPerPixel == 8 && h.planes != 4);
    if (!dotsPerInch) return;
    FreeImage_SetDotsPerMeterX(bitmap, static_cast<unsigned>(h.hDpi / 0.0254 + 0.5));
    FreeImage_SetDotsPerMeterY(bitmap, static_cast<unsigned>(h.vDpi / 0.0254 + 0.5));
}

}  // namespace

bool DecodePcx(const PcxInput& input, const PcxLineSink& sink, std::size_t pieceSize) {
    std::uint8_t head[kPcxHeaderSize];
    PcxHeader h;
    if (input.size < kPcxHeaderSize || input.read(input.context, 0, head, kPcxHeaderSize) != kPcxHeaderSize ||
        !ReadPcxHeader(head, kPcxHeaderSize, h) || !IsPcxLoadable(h, input.size) || !Handles(h))
        return false;
    // No larger than the data of a small file; room for one byte kept and one read at least.
    const auto bufferSize = static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize, input.size - kPcxHeaderSize));
    Pieces pieces{input, kPcxHeaderSize, input.size, std::vector<std::uint8_t>()};
    PcxLayout layout{h, h.width, h.height, 0, 0, {}};
    if (h.bitsPerPixel == 8 && h.planes >= 3) {
        layout.bits = 8u * h.planes;
    } else {
        std::uint8_t last[kPcxVgaPaletteBytes];
        const bool haveLast = h.bitsPerPixel == 8 && input.size >= kPcxHeaderSize + kPcxVgaPaletteBytes &&
                              input.read(input.context, input.size - kPcxVgaPaletteBytes, last, sizeof last) == sizeof last;
        layout.colours = PcxColourTable(h, haveLast ? last : nullptr, input.size);
        // The palette at the end is not pixel data, even for a file whose pixels fall short.
        if (PcxHasVgaPalette(haveLast ? last : nullptr, input.size)) pieces.dataEnd = input.size - kPcxVgaPaletteBytes;
        layout.bits = h.planes == 1 && h.bitsPerPixel != 2 ? h.bitsPerPixel : 4u;
    }
    layout.pitch = PcxPitch(layout.width, layout.bits);
    if (!sink.begin(sink.context, layout)) return false;
    pieces.buffer.resize(std::max<std::size_t>(bufferSize, 2));
    PixelStream stream{pieces.buffer.data(), pieces.buffer.data(), h.encoding != 0, &pieces};
    if (layout.bits >= 24)
        DecodeTrueColour(h, stream, sink);
    else if (h.planes == 1 && h.bitsPerPixel != 2)
        DecodeStraight(h, stream, sink, layout.pitch, DarkestIndex(layout.colours));
    else
        DecodeIndexed(h, stream, sink, DarkestIndex(layout.colours));
    return true;
}

namespace {

// The sink that fills a FreeImage bitmap, made when the picture's kind is known.
struct BitmapSink {
    Bitmap bitmap;
};

bool BeginBitmap(void* context, const PcxLayout& layout) {
    auto& sink = *static_cast<BitmapSink*>(context);
    const int width = static_cast<int>(layout.width), height = static_cast<int>(layout.height);
    if (layout.bits >= 24)
        sink.bitmap.reset(FreeImage_Allocate(width, height, static_cast<int>(layout.bits), FI_RGBA_RED_MASK,
                                             FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    else
        sink.bitmap.reset(FreeImage_Allocate(width, height, static_cast<int>(layout.bits)));
    if (!sink.bitmap) return false;
    RGBQUAD* palette = FreeImage_GetPalette(sink.bitmap.get());
    for (unsigned i = 0; layout.bits < 24 && i < FreeImage_GetColorsUsed(sink.bitmap.get()); ++i) {
        const PcxRgb c = i < layout.colours.size() ? layout.colours[i] : PcxRgb{0, 0, 0};
        palette[i] = RGBQUAD{c.b, c.g, c.r, 0};
    }
    SetResolution(layout.header, sink.bitmap.get());
    return true;
}

std::uint8_t* BitmapLine(void* context, unsigned y) {
    FIBITMAP* bitmap = static_cast<BitmapSink*>(context)->bitmap.get();
    return FreeImage_GetScanLine(bitmap, static_cast<int>(FreeImage_GetHeight(bitmap) - 1 - y));
}

}  // namespace

Bitmap ReadPcx(const PcxInput& input, std::size_t pieceSize) {
    BitmapSink sink;
    if (!DecodePcx(input, PcxLineSink{BeginBitmap, BitmapLine, nullptr, &sink}, pieceSize)) return nullptr;
    return std::move(sink.bitmap);
}

namespace {

std::size_t ReadMemory(void* context, std::uint64_t offset, std::uint8_t* to, std::size_t count) {
    const auto& m = *static_cast<const PcxMemory*>(context);
    if (offset >= m.size) return 0;
    const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, m.size - offset));
    std::memcpy(to, m.data + offset, taken);
    return taken;
}

}  // namespace

PcxInput MemoryInput(PcxMemory& memory) { return PcxInput{memory.size, ReadMemory, &memory}; }

Bitmap ReadPcx(const std::uint8_t* data, std::size_t size, std::size_t pieceSize) {
    if (!data) return nullptr;
    PcxMemory memory{data, size};
    return ReadPcx(MemoryInput(memory), pieceSize);
}
