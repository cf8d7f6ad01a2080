// Saving a picture into a new file beside its target and renaming it into place once the save
// succeeded. FreeImage writes through the new file's own descriptor (its handle-based save), so
// no name is opened twice and a link planted by someone else is never written through.
#include "engine/save_replacing.h"

#include <unistd.h>

#include <cstdio>

#include "base/safe_file.h"
#include "engine/encode_picture.h"

namespace {

constexpr std::size_t kWriteBuffer = 64 * 1024;

// Saves the bitmap through a buffered stream on a copy of the descriptor.
bool SaveThroughDescriptor(FIBITMAP* bitmap, int format, int fd, int flags) {
    const int own = ::dup(fd);
    if (own < 0) return false;
    std::FILE* stream = ::fdopen(own, "wb");
    if (!stream) {
        ::close(own);
        return false;
    }
    std::setvbuf(stream, nullptr, _IOFBF, kWriteBuffer);
    const bool saved = EncodePictureToStream(bitmap, format, flags, stream);
    const bool closed = std::fclose(stream) == 0;
    return saved && closed;
}

}  // namespace

bool SaveBitmapReplacing(FIBITMAP* bitmap, int format, const std::string& path, int flags) {
    if (!bitmap || path.empty()) return false;
    return WriteFileReplacing(path, [&](int fd) { return SaveThroughDescriptor(bitmap, format, fd, flags); });
}
