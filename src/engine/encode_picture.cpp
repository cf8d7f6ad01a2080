// Encoding a picture through FreeImage's handle-based save, into a stdio stream or into memory.
// Both go through EncodeThrough, so a preview's bytes are the bytes a conversion writes.
#include "engine/encode_picture.h"

#include <algorithm>
#include <cstring>

namespace {

// FreeImage hands the FILE* back as its opaque handle. The count returned is fread's count of
// whole items, so a short read shows up as fewer items than were asked for.
unsigned DLL_CALLCONV StreamRead(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
}
unsigned DLL_CALLCONV StreamWrite(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<std::FILE*>(handle)));
}
// Passes fseek's result straight through: 0 on success, nonzero on failure.
int DLL_CALLCONV StreamSeek(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
}
long DLL_CALLCONV StreamTell(fi_handle handle) { return std::ftell(static_cast<std::FILE*>(handle)); }

// Memory: a growing byte vector with a write position (the encoder may seek back and rewrite).
struct MemorySink {
    // A reference, not a copy. The caller's vector must outlive the save, and resize may move its
    // storage, so no pointer into it is kept between calls.
    std::vector<std::uint8_t>& bytes;
    std::size_t start;     // where this picture begins in bytes
    std::size_t position;  // the write position, from start
};
// Encoding into memory never reads back, so this reports zero items read.
unsigned DLL_CALLCONV MemoryRead(void*, unsigned, unsigned, fi_handle) { return 0; }
unsigned DLL_CALLCONV MemoryWrite(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto& sink = *static_cast<MemorySink*>(handle);
    const std::size_t length = static_cast<std::size_t>(size) * count;
    // The write lands at start + position, and the vector grows only when the write passes its
    // current end. Example: out held 100 bytes, so writing 16 gives end 116 and a resize to 116. A
    // seek to 4 and a 4-byte write then give end 108, so bytes 104 to 107 are overwritten in
    // place.
    const std::size_t end = sink.start + sink.position + length;
    // Resizing value-initialises the new bytes, so a seek past the end followed by a write leaves
    // zeros in the gap.
    if (sink.bytes.size() < end) sink.bytes.resize(end);
    if (length) std::memcpy(sink.bytes.data() + sink.start + sink.position, buffer, length);
    sink.position += length;
    // Always reports every item as written, since the vector grows instead of running out of room.
    return count;
}
int DLL_CALLCONV MemorySeek(fi_handle handle, long offset, int origin) {
    auto& sink = *static_cast<MemorySink*>(handle);
    // Sizes are measured from start, so SEEK_END lands at the end of this picture's bytes, not of
    // the whole vector.
    const long size = static_cast<long>(sink.bytes.size() - sink.start);
    const long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<long>(sink.position) : size;
    // Only a position before start is refused, so bytes that were in out before the save are never
    // touched. A position past the end is accepted and filled on the next write.
    if (base + offset < 0) return -1;
    sink.position = static_cast<std::size_t>(base + offset);
    return 0;
}
long DLL_CALLCONV MemoryTell(fi_handle handle) { return static_cast<long>(static_cast<MemorySink*>(handle)->position); }

// Reading encoded bytes back from memory.
struct MemorySource {
    const std::vector<std::uint8_t>& bytes;
    std::size_t position;
};
unsigned DLL_CALLCONV SourceRead(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto& source = *static_cast<MemorySource*>(handle);
    // Zero-sized items, or a position at or past the end, read nothing; the size check also keeps
    // the division below from dividing by zero.
    if (size == 0 || source.position >= source.bytes.size()) return 0;
    // Only whole items are copied. With size 4, count 10 and 7 bytes left, one item (4 bytes) is
    // read and 1 is returned, and 3 bytes stay for a later call.
    const std::size_t whole = std::min<std::size_t>(count, (source.bytes.size() - source.position) / size);
    if (whole) std::memcpy(buffer, source.bytes.data() + source.position, whole * size);
    source.position += whole * size;
    return static_cast<unsigned>(whole);
}
// Decoding never writes, so this reports zero items written.
unsigned DLL_CALLCONV SourceWrite(void*, unsigned, unsigned, fi_handle) { return 0; }
int DLL_CALLCONV SourceSeek(fi_handle handle, long offset, int origin) {
    auto& source = *static_cast<MemorySource*>(handle);
    const long base = origin == SEEK_SET   ? 0
                      : origin == SEEK_CUR ? static_cast<long>(source.position)
                                           : static_cast<long>(source.bytes.size());
    // As with the sink, a position past the end is allowed, and reads from there return 0.
    if (base + offset < 0) return -1;
    source.position = static_cast<std::size_t>(base + offset);
    return 0;
}
long DLL_CALLCONV SourceTell(fi_handle handle) { return static_cast<long>(static_cast<MemorySource*>(handle)->position); }

// A null bitmap is refused before FreeImage is reached. Otherwise the codec's BOOL result becomes
// the bool.
bool EncodeThrough(FIBITMAP* bitmap, int format, int flags, FreeImageIO& io, fi_handle handle) {
    if (!bitmap) return false;
    return FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(format), bitmap, &io, handle, flags) != 0;
}

}  // namespace

bool EncodePictureToStream(FIBITMAP* bitmap, int format, int flags, std::FILE* stream) {
    FreeImageIO io{StreamRead, StreamWrite, StreamSeek, StreamTell};
    return EncodeThrough(bitmap, format, flags, io, stream);
}

bool EncodePictureToMemory(FIBITMAP* bitmap, int format, int flags, std::vector<std::uint8_t>& out) {
    // start is the vector's current size, so the picture is appended after what out already holds,
    // and the codec's offsets count from the picture's first byte.
    MemorySink sink{out, out.size(), 0};
    FreeImageIO io{MemoryRead, MemoryWrite, MemorySeek, MemoryTell};
    return EncodeThrough(bitmap, format, flags, io, &sink);
}

Bitmap DecodePictureFromMemory(const std::vector<std::uint8_t>& bytes, int format, int reducedSide) {
    MemorySource source{bytes, 0};
    FreeImageIO io{SourceRead, SourceWrite, SourceSeek, SourceTell};
    int flags = 0;
    // Only JPEG gets flags; other formats decode with 0 and ignore reducedSide. For reducedSide
    // 800 the flags are JPEG_ACCURATE | (800 << 16), and values above 0xFFFF are capped so the
    // shift stays within the upper half.
    if (format == FIF_JPEG) {
        flags = JPEG_ACCURATE;
        // The decoder takes the size it may reduce to in the flags' upper half.
        if (reducedSide > 0) flags |= std::min(reducedSide, 0xFFFF) << 16;
    }
    // The Bitmap takes whatever the load returns, null included, which is how a failed decode
    // yields no bitmap.
    return Bitmap(FreeImage_LoadFromHandle(static_cast<FREE_IMAGE_FORMAT>(format), &io, &source, flags));
}
