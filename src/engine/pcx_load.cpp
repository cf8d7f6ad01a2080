// Loading a PCX file for the pipeline: the decoder reads it piece by piece with pread. A mapping
// of the whole file would let the system map large parts of it at once (a file written in one go
// sits in the page cache in pieces of several megabytes), which counts against memory beside the
// decoded picture.
#include "engine/pcx_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/safe_file.h"
#include "engine/pcx_reader.h"

namespace {

std::size_t ReadAt(void* context, std::uint64_t offset, std::uint8_t* to, std::size_t count) {
    const int fd = *static_cast<const int*>(context);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, to + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace

Bitmap LoadPcxFile(const std::string& path) {
    // The name may have been swapped for a named pipe or a device since it was checked: the
    // file is opened without waiting and read only when the descriptor is a regular file.
    struct stat info {};
    int fd = OpenRegularFile(path, &info);
    if (fd < 0) return nullptr;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    Bitmap bitmap = ReadPcx(PcxInput{static_cast<std::uint64_t>(info.st_size), ReadAt, &fd});
    ::close(fd);
    return bitmap;
}

PcxFileDecode DecodePcxFile(const std::string& path, const PcxLineSink& sink, struct stat* info) {
    struct stat own {};
    struct stat& status = info ? *info : own;
    int fd = OpenRegularFile(path, &status);
    if (fd < 0) return PcxFileDecode::NotOpened;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    const bool decoded = DecodePcx(PcxInput{static_cast<std::uint64_t>(status.st_size), ReadAt, &fd}, sink);
    ::close(fd);
    return decoded ? PcxFileDecode::Decoded : PcxFileDecode::NotDecoded;
}
