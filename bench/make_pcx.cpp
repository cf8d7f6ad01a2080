// Writes run-length PCX pictures of any size for the benchmark and the sample picture:
//   card      24-bit test card: colour bars over a grey ramp, with a fine diagonal pattern
//   plasma24  24-bit fractal plasma: smooth at large scale and grainy at small scale like a
//             scanned photograph, so that its runs are few and short
//   plasma8   256 colours: one plasma channel through a colour ramp
//   plasma1   monochrome: one plasma channel with error-diffusion dithering
// Usage: make_pcx WIDTH HEIGHT OUT.pcx [KIND, default card] [SEED, default 1]
// A plasma's SEED picks another picture of the same kind (the batch benchmark makes many).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Run-length encodes one plane of one scan line.
void EncodeLine(const std::uint8_t* line, int length, std::vector<std::uint8_t>& out) {
    for (int x = 0; x < length;) {
        int run = 1;
        while (x + run < length && run < 63 && line[x + run] == line[x]) ++run;
        if (run > 1 || line[x] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(line[x]);
        x += run;
    }
}

void CardPixel(int x, int y, int width, int height, std::uint8_t rgb[3]) {
    static const std::uint8_t bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    if (y < height * 2 / 3) {
        const int bar = std::min(7, x * 8 / std::max(1, width));
        const int ripple = ((x + y) % 16) < 8 ? 0 : 24;  // diagonal stripes inside the bars
        for (int c = 0; c < 3; ++c)
            rgb[c] = static_cast<std::uint8_t>(bars[bar][c] > 127 ? bars[bar][c] - ripple : bars[bar][c] + ripple);
    } else {
        const auto level = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
        rgb[0] = rgb[1] = rgb[2] = level;
    }
}

// A small deterministic generator, so that every run makes the same pictures.
struct Random {
    std::uint64_t state;
    double Next() {  // -1 to 1
        state += 0x9E3779B97F4A7C15u;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return static_cast<double>((z ^ (z >> 31)) >> 11) / 4503599627370496.0 - 1.0;
    }
};

// Diamond-square plasma over a grid that covers width x height, values 0 to 255. The random
// displacement shrinks by sqrt(2), not 2, with each halving of the step, which leaves grain at
// the finest steps.
std::vector<std::uint8_t> Plasma(int width, int height, std::uint64_t seed) {
    constexpr int kTop = 256;  // step of the coarsest grid
    const int gw = (width - 1 + kTop - 1) / kTop * kTop + 1, gh = (height - 1 + kTop - 1) / kTop * kTop + 1;
    std::vector<float> grid(static_cast<std::size_t>(gw) * gh);
    auto at = [&](int x, int y) -> float& { return grid[static_cast<std::size_t>(y) * gw + x]; };
    Random random{seed};
    for (int y = 0; y < gh; y += kTop)
        for (int x = 0; x < gw; x += kTop) at(x, y) = static_cast<float>(128 + 100 * random.Next());
    double amplitude = 90;
    for (int step = kTop; step > 1; step /= 2, amplitude /= std::sqrt(2.0)) {
        const int half = step / 2;
        for (int y = half; y < gh; y += step)  // centres of squares
            for (int x = half; x < gw; x += step)
                at(x, y) = static_cast<float>((at(x - half, y - half) + at(x + half, y - half) + at(x - half, y + half) +
                                               at(x + half, y + half)) / 4 + amplitude * random.Next());
        for (int y = 0; y < gh; y += half)  // centres of edges
            for (int x = (y / half) % 2 ? 0 : half; x < gw; x += step) {
                float sum = 0;
                int count = 0;
                const int nx[4] = {x - half, x + half, x, x}, ny[4] = {y, y, y - half, y + half};
                for (int k = 0; k < 4; ++k)
                    if (nx[k] >= 0 && nx[k] < gw && ny[k] >= 0 && ny[k] < gh) sum += at(nx[k], ny[k]), ++count;
                at(x, y) = static_cast<float>(sum / count + amplitude * random.Next());
            }
    }
    std::vector<std::uint8_t> values(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            values[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(std::clamp(std::lround(at(x, y)), 0L, 255L));
    return values;
}

struct Picture {
    int bits = 8, planes = 3;
    std::vector<std::uint8_t> header16 = std::vector<std::uint8_t>(48, 0);
    std::vector<std::uint8_t> palette256;  // empty when the file has none
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: make_pcx WIDTH HEIGHT OUT.pcx [card|plasma24|plasma8|plasma1] [SEED]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const char* kind = argc >= 5 ? argv[4] : "card";
    const long seedArgument = argc == 6 ? std::atol(argv[5]) : 1;
    if (seedArgument < 1) {
        std::fprintf(stderr, "make_pcx: the seed must be a whole number from 1\n");
        return 2;
    }
    // Seed 1 gives the plasmas 1, 2 and 3 for the three channels, seed 2 gives 4, 5 and 6, ...
    const std::uint64_t seed = 1 + (static_cast<std::uint64_t>(seedArgument) - 1) * 3;
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        std::fprintf(stderr, "make_pcx: width and height must be 1 to 65535\n");
        return 2;
    }
    Picture picture;
    std::vector<std::uint8_t> channels[3];
    if (std::strcmp(kind, "plasma24") == 0) {
        for (int c = 0; c < 3; ++c) channels[c] = Plasma(width, height, seed + static_cast<std::uint64_t>(c));
    } else if (std::strcmp(kind, "plasma8") == 0) {
        picture.planes = 1;
        channels[0] = Plasma(width, height, seed);
        for (int i = 0; i < 256; ++i) {  // dark blue through orange to pale yellow
            picture.palette256.push_back(static_cast<std::uint8_t>(std::min(255, i * 3 / 2)));
            picture.palette256.push_back(static_cast<std::uint8_t>(i * i / 255));
            picture.palette256.push_back(static_cast<std::uint8_t>(i < 128 ? 128 - i : (i - 128) * 2));
        }
    } else if (std::strcmp(kind, "plasma1") == 0) {
        picture.bits = 1;
        picture.planes = 1;
        channels[0] = Plasma(width, height, seed);
    } else if (std::strcmp(kind, "card") != 0) {
        std::fprintf(stderr, "make_pcx: unknown kind %s\n", kind);
        return 2;
    }
    const bool card = std::strcmp(kind, "card") == 0;
    const int bytesPerLine = (width * picture.bits + 15) / 16 * 2;
    std::vector<std::uint8_t> out(128, 0);
    out[0] = 10;  // manufacturer
    out[1] = 5;   // version
    out[2] = 1;   // run-length encoding
    out[3] = static_cast<std::uint8_t>(picture.bits);
    Put16(out, 8, width - 1);
    Put16(out, 10, height - 1);
    Put16(out, 12, 72);
    Put16(out, 14, 72);
    out[65] = static_cast<std::uint8_t>(picture.planes);
    Put16(out, 66, bytesPerLine);
    Put16(out, 68, 1);
    std::vector<std::uint8_t> planes(static_cast<std::size_t>(bytesPerLine) * picture.planes);
    // Floyd-Steinberg error diffusion for the monochrome picture: the error of this line and of
    // the next, one slot of margin either side.
    std::vector<int> error(static_cast<std::size_t>(width) + 2), nextError(error.size());
    for (int y = 0; y < height; ++y) {
        std::fill(planes.begin(), planes.end(), 0);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (picture.bits == 1) {
                const int wanted = channels[0][i] + error[static_cast<std::size_t>(x) + 1] / 16;
                const int shown = wanted >= 128 ? 255 : 0;
                if (shown) planes[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                const int e = wanted - shown;
                error[static_cast<std::size_t>(x) + 2] += 7 * e;
                nextError[static_cast<std::size_t>(x)] += 3 * e;
                nextError[static_cast<std::size_t>(x) + 1] += 5 * e;
                nextError[static_cast<std::size_t>(x) + 2] += e;
                continue;
            }
            std::uint8_t rgb[3];
            if (card) CardPixel(x, y, width, height, rgb);
            for (int c = 0; c < picture.planes; ++c)
                planes[static_cast<std::size_t>(c) * bytesPerLine + x] = card ? rgb[c] : channels[c][i];
        }
        error.swap(nextError);
        std::fill(nextError.begin(), nextError.end(), 0);
        for (int c = 0; c < picture.planes; ++c)
            EncodeLine(&planes[static_cast<std::size_t>(c) * bytesPerLine], bytesPerLine, out);
    }
    if (!picture.palette256.empty()) {
        out.push_back(0x0C);
        out.insert(out.end(), picture.palette256.begin(), picture.palette256.end());
    }
    std::FILE* file = std::fopen(argv[3], "wb");
    if (!file) {
        std::perror(argv[3]);
        return 1;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok ? 0 : 1;
}
