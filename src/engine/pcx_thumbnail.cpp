// A PCX file as a thumbnail: the decoder's lines go straight into a box reduction, one line of
// the big picture at a time.
#include "engine/pcx_thumbnail.h"

#include "engine/pcx_load.h"

namespace {

// Shared context of the three callbacks below: width, height and tooLarge describe the file's
// picture even when it is refused, and line is one buffer reused for every scan line.
struct ReducingSink {
    unsigned size;
    BoxReducer reducer;
    std::vector<std::uint8_t> line;
    unsigned width = 0, height = 0;
    bool tooLarge = false;
};

bool Begin(void* context, const PcxLayout& layout) {
    auto& sink = *static_cast<ReducingSink*>(context);
    sink.width = layout.width;
    sink.height = layout.height;
    // Two-colour pictures are never refused. At other depths 8192 x 8192 (exactly 2^26) passes and
    // 8193 x 8192 is refused; returning false ends the decoding.
    sink.tooLarge = layout.bits != 1 && std::uint64_t{layout.width} * layout.height > kMaxThumbnailPixels;
    if (sink.tooLarge) return false;
    unsigned width = 0, height = 0;
    FitWithin(layout.width, layout.height, sink.size, width, height);
    StartReducing(sink.reducer, layout, width, height);
    // One line of room suffices because LineDone reduces each line before the decoder asks for the
    // next.
    sink.line.assign(layout.pitch, 0);
    return true;
}

std::uint8_t* Line(void* context, unsigned) { return static_cast<ReducingSink*>(context)->line.data(); }

void LineDone(void* context, unsigned y) {
    auto& sink = *static_cast<ReducingSink*>(context);
    ReduceLine(sink.reducer, sink.line.data(), y);
}

// Runs a decoding into the reducing sink and hands over the small picture.
template <typename Decode>
bool Reduce(unsigned size, PcxThumbnail& thumbnail, Decode decode) {
    // Checked before decoding, so a bad size leaves thumbnail's sizes at 0.
    if (size == 0 || size > kMaxThumbnailSize) return false;
    ReducingSink sink{size, {}, {}};
    const bool made = decode(PcxLineSink{Begin, Line, LineDone, &sink});
    // Copied even on failure, so a caller can report a refused picture's size.
    thumbnail.width = sink.width;
    thumbnail.height = sink.height;
    thumbnail.tooLarge = sink.tooLarge;
    if (made) thumbnail.picture = FinishReducing(sink.reducer);
    return made;
}

}  // namespace

bool ReadPcxThumbnail(const PcxInput& input, unsigned size, PcxThumbnail& thumbnail) {
    return Reduce(size, thumbnail, [&](const PcxLineSink& sink) { return DecodePcx(input, sink); });
}

ThumbnailLoad LoadPcxThumbnail(const std::string& path, unsigned size, PcxThumbnail& thumbnail, struct stat* info) {
    PcxFileDecode result = PcxFileDecode::NotDecoded;
    // With a bad size the decode is never run, result stays NotDecoded and NotRead is returned.
    Reduce(size, thumbnail, [&](const PcxLineSink& sink) {
        result = DecodePcxFile(path, sink, info);
        return result == PcxFileDecode::Decoded;
    });
    // Checked first: a picture refused by Begin also leaves result other than Decoded.
    if (thumbnail.tooLarge) return ThumbnailLoad::TooLarge;
    return result == PcxFileDecode::Decoded ? ThumbnailLoad::Made
           : result == PcxFileDecode::NotOpened ? ThumbnailLoad::NotOpened : ThumbnailLoad::NotRead;
}

bool ReadPcxThumbnail(const std::uint8_t* data, std::size_t size, unsigned side, PcxThumbnail& thumbnail) {
    if (!data) return false;
    PcxMemory memory{data, size};
    return ReadPcxThumbnail(MemoryInput(memory), side, thumbnail);
}
