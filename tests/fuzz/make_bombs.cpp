// Writes the decompression bombs into a folder for the fuzz seeds: small 1-bit PCX files whose
// pictures are huge (40000 x 40000 from 6.4 MB, 65535 x 65535 from 17 MB), each line one white
// run-length coded line. make_bombs <folder>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool WriteBomb(const std::string& path, unsigned width, unsigned height) {
    std::vector<std::uint8_t> header(128, 0);
    header[0] = 10;  // PCX
    header[1] = 5;   // version
    header[2] = 1;   // run-length coded
    header[3] = 1;   // one bit a pixel
    Put16(header, 8, width - 1);
    Put16(header, 10, height - 1);
    for (int i = 3; i < 6; ++i) header[16 + i] = 0xFF;  // black and white
    header[65] = 1;  // one plane
    const unsigned lineBytes = ((width + 7) / 8 + 1) / 2 * 2;
    Put16(header, 66, lineBytes);
    std::vector<std::uint8_t> line;
    for (unsigned left = lineBytes; left > 0; left -= left < 63 ? left : 63) {
        line.push_back(static_cast<std::uint8_t>(0xC0 | (left < 63 ? left : 63)));
        line.push_back(0xFF);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    for (unsigned y = 0; ok && y < height; ++y) ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bombs <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const bool ok = WriteBomb(folder + "bomb_1bit_40000.pcx", 40000, 40000) &&
                    WriteBomb(folder + "bomb_1bit_65535.pcx", 65535, 65535);
    return ok ? 0 : 1;
}
