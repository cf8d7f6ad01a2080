// The batch options of the command line and the memory budget they set.
#include "engine/batch.h"

#include <unistd.h>

#include <cctype>
#include <limits>

BatchOptions Batch;

void ResetBatchOptions() { Batch = BatchOptions{}; }

// Reads decimal digits, then at most one K, M or G in either case, which shifts the value by 10,
// 20 or 30 bits, so "512m" gives 512 << 20 = 536870912. No digits, a zero value, any other letter,
// or text after the suffix (as "1.5G" at the dot) give false and leave bytes as it was.
bool ReadMemorySize(const std::string& text, std::uint64_t& bytes) {
    std::size_t at = 0;
    std::uint64_t value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[at] - '0');
        // Checked before multiplying, so a digit string too large for 64 bits fails instead of
        // wrapping.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        value = value * 10 + digit;
        ++at;
    }
    if (at == 0) return false;
    unsigned shift = 0;
    if (at < text.size()) {
        switch (std::toupper(static_cast<unsigned char>(text[at]))) {
            case 'K': shift = 10; break;
            case 'M': shift = 20; break;
            case 'G': shift = 30; break;
            default: return false;
        }
        ++at;
    }
    if (at != text.size() || value == 0) return false;
    if (value > (std::numeric_limits<std::uint64_t>::max() >> shift)) return false;
    bytes = value << shift;
    return true;
}

std::uint64_t DefaultMemoryBudget() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return std::uint64_t{1} << 30;  // unknown: 1 GB
    // With 16 GiB of physical memory this gives a budget of 4 GiB.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 4;
}
