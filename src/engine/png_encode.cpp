// PNG encoding: an 8-bit RGB or RGBA picture, each row filtered by whichever of the five PNG
// filters gives the smallest sum of differences, deflated by zlib in one go, quickly rather than
// smallest (a thumbnail is written once per file, while a file manager waits for it).
#include "engine/png_encode.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>

namespace {

void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

// The Paeth predictor, written so that the compiler chooses without branches.
inline int Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int bOrC = pb <= pc ? b : c;
    return ((pa <= pb) & (pa <= pc)) ? a : bOrC;
}

// Row filtered by filter type (0 none, 1 sub, 2 up, 3 average, 4 Paeth) into out; the row above
// is all zeros for the first row. Returns the sum of the filtered bytes as signed values.
template <int Type>
std::uint64_t Filter(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, unsigned step,
                     std::uint8_t* out) {
    std::uint64_t cost = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        const int a = i >= step ? row[i - step] : 0, b = above[i], c = i >= step ? above[i - step] : 0;
        int predicted = 0;
        if constexpr (Type == 1) predicted = a;
        if constexpr (Type == 2) predicted = b;
        if constexpr (Type == 3) predicted = (a + b) / 2;
        if constexpr (Type == 4) predicted = Paeth(a, b, c);
        out[i] = static_cast<std::uint8_t>(row[i] - predicted);
        cost += static_cast<unsigned>(std::abs(static_cast<std::int8_t>(out[i])));
    }
    return cost;
}

bool ValidKeyword(const std::string& keyword) {
    if (keyword.empty() || keyword.size() > 79) return false;
    for (const char ch : keyword) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || (c > 126 && c < 161)) return false;
    }
    return true;
}

}  // namespace

std::string EncodePng(const SmallPicture& picture, const PngTexts& texts) {
    const unsigned channels = picture.channels;
    if (picture.width == 0 || picture.height == 0 || (channels != 3 && channels != 4)) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * channels;
    if (picture.pixels.size() != rowBytes * picture.height) return {};

    std::string filtered((rowBytes + 1) * picture.height, '\0');
    std::vector<std::uint8_t> trial(rowBytes);
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    for (unsigned y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.pixels.data() + rowBytes * y;
        const std::uint8_t* above = y > 0 ? row - rowBytes : zeros.data();
        auto* out = reinterpret_cast<std::uint8_t*>(filtered.data()) + (rowBytes + 1) * y;
        std::uint64_t best = UINT64_MAX;
        for (int type = 0; type <= 4; ++type) {
            using FilterProcedure = std::uint64_t (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, unsigned, std::uint8_t*);
            static constexpr FilterProcedure kFilters[] = {Filter<0>, Filter<1>, Filter<2>, Filter<3>, Filter<4>};
            const std::uint64_t cost = kFilters[type](row, above, rowBytes, channels, trial.data());
            if (cost < best) {
                best = cost;
                out[0] = static_cast<std::uint8_t>(type);
                std::copy(trial.begin(), trial.end(), out + 1);
            }
        }
    }
    // Runs of equal filtered bytes only (Z_RLE): for filtered rows nearly as small as a search for
    // repeated strings, and several times faster.
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
    std::string packed(deflateBound(&z, static_cast<uLong>(filtered.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(filtered.data());
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    const int deflated = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (deflated != Z_STREAM_END) return {};

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Put32(header, picture.width);
    Put32(header, picture.height);
    header += std::string{'\x08', static_cast<char>(channels == 4 ? 6 : 2), '\0', '\0', '\0'};
    PutChunk(png, "IHDR", header);
    for (const auto& [keyword, text] : texts) {
        if (!ValidKeyword(keyword)) return {};
        std::string data = keyword;
        data.push_back('\0');
        data += text;
        PutChunk(png, "tEXt", data);
    }
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}
