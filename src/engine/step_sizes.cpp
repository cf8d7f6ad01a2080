// The sizes a picture's steps will make, worked out from its PCX header and the settings before
// anything is decoded: the picture as loaded, the 24-bit copy and canvas of a rotation, the
// resize target, the copies of the colour steps and of the drawing, and the output depth. The
// working memory is the most the steps hold at once (the picture a step takes and the one it
// makes), counted as FreeImage lays bitmaps out (lines padded to four bytes).
#include "engine/batch.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/safe_file.h"
#include "engine/format_tables.h"
#include "engine/job.h"
#include "engine/pcx_header.h"
#include "engine/resize.h"
#include "settings/settings.h"

namespace {

std::uint64_t BitmapBytes(std::uint64_t width, std::uint64_t height, unsigned depth) {
    return (width * depth + 31) / 32 * 4 * height;
}

// The depth the reader gives a file of this many bits per pixel and planes.
unsigned LoadedDepth(const PcxHeader& h) {
    const unsigned bits = static_cast<unsigned>(h.bitsPerPixel) * h.planes;
    if (bits == 1) return 1;
    if (bits <= 4) return 4;
    if (bits == 8) return 8;
    if (bits == 24) return 24;
    return 32;
}

// The canvas of a rotation by the angle that keeps every corner of the picture.
void RotatedCanvas(double angle, std::uint64_t& width, std::uint64_t& height) {
    const int whole = static_cast<int>(angle);
    if (whole == 90 || whole == 270) return std::swap(width, height);
    if (whole == 180) return;
    const double radians = angle * std::numbers::pi / 180.0;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const double w = static_cast<double>(width), h = static_cast<double>(height);
    width = static_cast<std::uint64_t>(std::ceil(w * c + h * s)) + 1;
    height = static_cast<std::uint64_t>(std::ceil(w * s + h * c)) + 1;
}

}  // namespace

bool WorkOutStepSizes(const std::string& path, const FileWork& file, StepSizes& sizes) {
    struct stat info {};
    const int fd = OpenRegularFile(path, &info);
    if (fd < 0) return false;
    std::uint8_t bytes[kPcxHeaderSize];
    const ssize_t got = ::pread(fd, bytes, sizeof bytes, 0);
    ::close(fd);
    PcxHeader header;
    if (got != static_cast<ssize_t>(sizeof bytes) || !ReadPcxHeader(bytes, sizeof bytes, header) ||
        !IsPcxLoadable(header, static_cast<std::uint64_t>(info.st_size)))
        return false;

    const ConversionSettings& s = *file.settings;
    std::uint64_t width = header.width, height = header.height;
    unsigned depth = LoadedDepth(header);
    std::uint64_t held = BitmapBytes(width, height, depth);  // the picture a step takes
    std::uint64_t peak = held;
    // A step that makes a new picture holds the one it takes until it is done.
    auto Step = [&](std::uint64_t newWidth, std::uint64_t newHeight, unsigned newDepth, std::uint64_t extra = 0) {
        const std::uint64_t made = BitmapBytes(newWidth, newHeight, newDepth);
        peak = std::max(peak, held + made + extra);
        held = made;
        width = newWidth;
        height = newHeight;
        depth = newDepth;
    };

    const auto& t = s.transform;
    if (t.doImageRotation != 0 && t.imageRotation > 0 && t.imageRotation < 360 &&
        (t.imageRotationType == 0 || t.imageRotationType == 1)) {
        if (depth <= 16) Step(width, height, 24);
        std::uint64_t newWidth = width, newHeight = height;
        if (t.imageRotationType == 0) RotatedCanvas(t.imageRotation, newWidth, newHeight);
        Step(newWidth, newHeight, depth);
    }
    int resizedWidth = 0, resizedHeight = 0;
    if (width <= INT32_MAX && height <= INT32_MAX &&
        ResizeTarget(static_cast<int>(width), static_cast<int>(height), s, resizedWidth, resizedHeight)) {
        // Pictures of 8 bits or less are rescaled through a 24-bit copy.
        const unsigned made = depth <= 8 ? 24 : depth;
        Step(static_cast<std::uint64_t>(resizedWidth), static_cast<std::uint64_t>(resizedHeight), made,
             depth <= 8 ? BitmapBytes(width, height, 24) : 0);
    }
    sizes.finalWidth = static_cast<std::uint32_t>(std::min<std::uint64_t>(width, UINT32_MAX));
    sizes.finalHeight = static_cast<std::uint32_t>(std::min<std::uint64_t>(height, UINT32_MAX));

    const auto& a = s.adjustment;
    if (a.doImageColorCorrection != 0 || a.doImageGreyscale != 0 || a.doImageThreshold != 0)
        peak = std::max(peak, 2 * held + BitmapBytes(width, height, 8));
    if (s.frame.doFrame != 0 || s.watermark.doWatermark != 0)
        peak = std::max(peak, held + 2 * BitmapBytes(width, height, 32));

    unsigned target = static_cast<unsigned>(file.targetDepth);
    if (target == 0) target = static_cast<unsigned>(AutoDepth(Job.outputExtension, static_cast<int>(depth)));
    if (target == 0 || target > 128) target = 32;
    if (target != depth) Step(width, height, target);
    sizes.workingBytes = peak;
    return true;
}
