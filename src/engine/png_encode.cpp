// PNG encoding: an 8-bit RGB or RGBA picture, each row filtered by whichever of the five PNG
// filters gives the smallest sum of differences, deflated by zlib in one go.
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

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row filtered by filter type (0 none, 1 sub, 2 up, 3 average, 4 Paeth) into out.
void Filter(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, unsigned step,
            std::uint8_t* out) {
    for (std::size_t i = 0; i < bytes; ++i) {
        const int a = i >= step ? row[i - step] : 0, b = above ? above[i] : 0;
        const int c = above && i >= step ? above[i - step] : 0;
        const int predicted = type == 0 ? 0 : type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : Paeth(a, b, c);
        out[i] = static_cast<std::uint8_t>(row[i] - predicted);
    }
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
    for (unsigned y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.pixels.data() + rowBytes * y;
        const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        auto* out = reinterpret_cast<std::uint8_t*>(filtered.data()) + (rowBytes + 1) * y;
        std::uint64_t best = UINT64_MAX;
        for (int type = 0; type <= 4; ++type) {
            Filter(type, row, above, rowBytes, channels, trial.data());
            std::uint64_t cost = 0;
            for (const std::uint8_t v : trial) cost += static_cast<unsigned>(std::abs(static_cast<std::int8_t>(v)));
            if (cost < best) {
                best = cost;
                out[0] = static_cast<std::uint8_t>(type);
                std::copy(trial.begin(), trial.end(), out + 1);
            }
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(filtered.data()),
                  static_cast<uLong>(filtered.size()), 6) != Z_OK)
        return {};
    packed.resize(packedSize);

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
