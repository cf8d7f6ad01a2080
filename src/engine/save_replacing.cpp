// Saving a picture beside its target and renaming it into place once the save succeeded.
#include "engine/save_replacing.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {
std::atomic<unsigned> TemporaryNumber{0};

// Reserves a fresh file name beside the target; empty when none could be made.
std::string ReserveTemporaryFile(const std::string& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = target + ".part-" + std::to_string(getpid()) + "-" +
                                      std::to_string(TemporaryNumber.fetch_add(1));
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return candidate;
        }
        if (errno != EEXIST) return "";
    }
    return "";
}
}  // namespace

bool SaveBitmapReplacing(FIBITMAP* bitmap, int format, const std::string& path, int flags) {
    if (!bitmap || path.empty()) return false;
    const std::string temporary = ReserveTemporaryFile(path);
    if (temporary.empty()) return false;
    const bool saved = FreeImage_Save(static_cast<FREE_IMAGE_FORMAT>(format), bitmap, temporary.c_str(), flags);
    if (saved && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

