// Box reduction line by line. Each big line is first summed across into one value per small
// pixel and channel (the whole pixels inside a small pixel added plainly, the two at its edges
// weighed), then added into the small row it belongs to, and partly into the next one when it
// straddles the border between them. Weights are in 1/256 of a big pixel.
#include "engine/box_reducer.h"

#include <algorithm>
#include <bit>
#include <cstring>

void FitWithin(unsigned width, unsigned height, unsigned size, unsigned& fitWidth, unsigned& fitHeight) {
    fitWidth = width;
    fitHeight = height;
    if (size == 0 || (width <= size && height <= size)) return;
    const unsigned longer = std::max(width, height);
    auto scaled = [&](unsigned side) {
        const std::uint64_t value = (static_cast<std::uint64_t>(side) * size + longer / 2) / longer;
        return static_cast<unsigned>(std::clamp<std::uint64_t>(value, 1, size));
    };
    fitWidth = scaled(width);
    fitHeight = scaled(height);
}

BoxAxis MakeBoxAxis(unsigned from, unsigned to) {
    // Big pixel s covers [s * to, (s + 1) * to) and small pixel c covers [c * from, (c + 1) * from).
    BoxAxis axis;
    axis.to.resize(from);
    axis.weight.resize(from);
    axis.total.assign(to, 0);
    axis.first.assign(to, 0);
    axis.last.assign(to, 0);
    axis.firstWeight.assign(to, 0);
    axis.lastWeight.assign(to, 0);
    std::vector<bool> seen(to, false);
    auto Add = [&](unsigned c, std::uint32_t s, unsigned weight) {
        if (!seen[c]) {
            seen[c] = true;
            axis.first[c] = s;
            axis.firstWeight[c] = static_cast<std::uint16_t>(weight);
        }
        axis.last[c] = s;
        axis.lastWeight[c] = static_cast<std::uint16_t>(weight);
        axis.total[c] += weight;
    };
    for (std::uint32_t s = 0; s < from; ++s) {
        const auto c = static_cast<unsigned>(static_cast<std::uint64_t>(s) * to / from);
        const std::uint64_t start = static_cast<std::uint64_t>(s) * to;
        const std::uint64_t overlap = std::min<std::uint64_t>(start + to, static_cast<std::uint64_t>(c + 1) * from) - start;
        const auto weight = static_cast<unsigned>((overlap * kBoxUnit + to / 2) / to);
        axis.to[s] = c;
        axis.weight[s] = static_cast<std::uint16_t>(weight);
        Add(c, s, weight);
        if (weight < kBoxUnit && c + 1 < to) Add(c + 1, s, kBoxUnit - weight);
    }
    return axis;
}

namespace {

// The ones among bits [a, b) of a 1-bit line, pixels from the high bit of each byte.
inline __attribute__((always_inline)) std::uint64_t CountOnes(const std::uint8_t* line, std::size_t a, std::size_t b) {
    if (a >= b) return 0;
    const std::size_t head = a / 8, tail = (b - 1) / 8;
    const auto headMask = static_cast<std::uint8_t>(0xFFu >> (a % 8));
    const auto tailMask = static_cast<std::uint8_t>(0xFFu << (7 - (b - 1) % 8));
    if (head == tail) return static_cast<unsigned>(std::popcount(static_cast<std::uint8_t>(line[head] & headMask & tailMask)));
    std::uint64_t ones = static_cast<unsigned>(std::popcount(static_cast<std::uint8_t>(line[head] & headMask))) +
                         static_cast<unsigned>(std::popcount(static_cast<std::uint8_t>(line[tail] & tailMask)));
    std::size_t i = head + 1;
    for (; i + 8 <= tail; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, line + i, 8);
        ones += static_cast<unsigned>(std::popcount(word));
    }
    for (; i < tail; ++i) ones += static_cast<unsigned>(std::popcount(line[i]));
    return ones;
}

inline __attribute__((always_inline)) unsigned Bit(const std::uint8_t* line, std::size_t x) { return (line[x / 8] >> (7 - x % 8)) & 1u; }

// Made twice, with and without the processor's bit-count instruction, and picked when the program
// starts: the plain bit count is a call into the compiler's library, five times slower.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
void SumBits(const BoxAxis& across, const std::uint8_t* line, std::uint64_t* sums) {
    for (std::size_t c = 0; c < across.total.size(); ++c) {
        const std::uint32_t f = across.first[c], l = across.last[c];
        std::uint64_t sum = static_cast<std::uint64_t>(Bit(line, f)) * across.firstWeight[c];
        if (l > f) sum += CountOnes(line, f + 1, l) * kBoxUnit + static_cast<std::uint64_t>(Bit(line, l)) * across.lastWeight[c];
        sums[c] = sum;
    }
}

template <unsigned Channels>
void SumPixels(const BoxAxis& across, const std::uint8_t* line, std::uint64_t* sums) {
    for (std::size_t c = 0; c < across.total.size(); ++c, sums += Channels) {
        const std::uint32_t f = across.first[c], l = across.last[c];
        const std::uint8_t* p = line + static_cast<std::size_t>(f) * Channels;
        std::uint64_t edge[Channels], whole[Channels] = {};
        for (unsigned k = 0; k < Channels; ++k) edge[k] = static_cast<std::uint64_t>(p[k]) * across.firstWeight[c];
        if (l > f) {
            const std::uint8_t* end = line + static_cast<std::size_t>(l) * Channels;
            for (p += Channels; p < end; p += Channels)
                for (unsigned k = 0; k < Channels; ++k) whole[k] += p[k];
            for (unsigned k = 0; k < Channels; ++k) edge[k] += static_cast<std::uint64_t>(end[k]) * across.lastWeight[c];
        }
        for (unsigned k = 0; k < Channels; ++k) sums[k] = edge[k] + whole[k] * kBoxUnit;
    }
}

// An indexed line (4 or 8 bits) as 24-bit pixels in FI_RGBA order.
void Expand(const PcxLayout& layout, const std::uint8_t* line, std::uint8_t* pixels) {
    for (unsigned x = 0; x < layout.width; ++x, pixels += 3) {
        const unsigned index = layout.bits == 8 ? line[x] : (x & 1) ? line[x / 2] & 0x0Fu : line[x / 2] >> 4;
        const PcxRgb c = index < layout.colours.size() ? layout.colours[index] : PcxRgb{0, 0, 0};
        pixels[FI_RGBA_RED] = c.r;
        pixels[FI_RGBA_GREEN] = c.g;
        pixels[FI_RGBA_BLUE] = c.b;
    }
}

// sum / total rounded, by the reciprocal of total (a division for every byte would cost more
// than the rest of a small thumbnail).
std::uint8_t Average(std::uint64_t sum, double reciprocal) {
    return static_cast<std::uint8_t>(std::min(255.0, static_cast<double>(sum) * reciprocal + 0.5));
}

// Writes small row r from the sums gathered for it.
void Emit(BoxReducer& r, unsigned row) {
    SmallPicture& picture = r.picture;
    std::uint8_t* out = picture.pixels.data() + static_cast<std::size_t>(row) * picture.width * picture.channels;
    const std::uint64_t* sums = r.rows[0].data();
    // Bytes of an FI_RGBA pixel in R, G, B, A order.
    constexpr unsigned kOrder[4] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
    for (unsigned c = 0; c < picture.width; ++c, out += picture.channels) {
        const std::uint64_t total = r.across.total[c] * r.down.total[row];
        if (total == 0) continue;
        const double reciprocal = 1.0 / static_cast<double>(total);
        if (r.sums == 1) {
            const std::uint64_t ones = std::min(sums[c], total);
            const PcxRgb zero = r.twoColours[0], one = r.twoColours[1];
            out[0] = Average(zero.r * (total - ones) + one.r * ones, reciprocal);
            out[1] = Average(zero.g * (total - ones) + one.g * ones, reciprocal);
            out[2] = Average(zero.b * (total - ones) + one.b * ones, reciprocal);
            continue;
        }
        for (unsigned k = 0; k < picture.channels; ++k) out[k] = Average(sums[c * r.sums + kOrder[k]], reciprocal);
    }
}

}  // namespace

void StartReducing(BoxReducer& r, const PcxLayout& layout, unsigned width, unsigned height) {
    r.layout = layout;
    for (std::size_t i = 0; i < 2; ++i) r.twoColours[i] = i < layout.colours.size() ? layout.colours[i] : PcxRgb{0, 0, 0};
    r.across = MakeBoxAxis(layout.width, width);
    r.down = MakeBoxAxis(layout.height, height);
    r.sums = layout.bits == 1 ? 1 : layout.bits == 32 ? 4 : 3;
    if (layout.bits == 4 || layout.bits == 8) r.expanded.assign(static_cast<std::size_t>(layout.width) * 3, 0);
    r.line.assign(static_cast<std::size_t>(width) * r.sums, 0);
    for (auto& sums : r.rows) sums.assign(r.line.size(), 0);
    r.row = 0;
    r.picture.width = width;
    r.picture.height = height;
    r.picture.channels = layout.bits == 32 ? 4 : 3;
    r.picture.pixels.assign(static_cast<std::size_t>(width) * height * r.picture.channels, 0);
}

void ReduceLine(BoxReducer& r, const std::uint8_t* line, unsigned y) {
    if (y >= r.down.to.size()) return;
    std::uint64_t* sums = r.line.data();
    switch (r.layout.bits) {
        case 1: SumBits(r.across, line, sums); break;
        case 32: SumPixels<4>(r.across, line, sums); break;
        case 24: SumPixels<3>(r.across, line, sums); break;
        default:
            Expand(r.layout, line, r.expanded.data());
            SumPixels<3>(r.across, r.expanded.data(), sums);
    }
    const unsigned row = r.down.to[y];
    if (row > r.row) {
        Emit(r, r.row);
        std::swap(r.rows[0], r.rows[1]);
        std::fill(r.rows[1].begin(), r.rows[1].end(), 0);
        r.row = row;
    }
    const std::uint64_t weight = r.down.weight[y];
    for (std::size_t i = 0; i < r.line.size(); ++i) r.rows[0][i] += sums[i] * weight;
    if (weight < kBoxUnit && row + 1 < r.picture.height)
        for (std::size_t i = 0; i < r.line.size(); ++i) r.rows[1][i] += sums[i] * (kBoxUnit - weight);
}

SmallPicture FinishReducing(BoxReducer& r) {
    if (r.picture.height > 0) Emit(r, r.row);
    return std::move(r.picture);
}
