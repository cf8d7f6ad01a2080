// Loading a PCX file for the pipeline: the file is mapped into memory for as long as it is
// decoded, and the pages the decoder has finished with are let go on the way, so that the file
// and the decoded picture never count against memory together.
#include "engine/pcx_load.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/pcx_reader.h"

namespace {

struct MappedFile {
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data = static_cast<const std::uint8_t*>(mapped);
                size = static_cast<std::size_t>(info.st_size);
                ::madvise(mapped, size, MADV_SEQUENTIAL);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data) ::munmap(const_cast<std::uint8_t*>(data), size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t released = 0;  // bytes from the start whose pages were let go
};

// The pages wholly behind the decoder are dropped from the mapping; the file stays in the
// page cache, and the mapping reads it again should anything still look there.
void ReleaseBehind(void* context, std::size_t bytes) {
    auto& file = *static_cast<MappedFile*>(context);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t upTo = bytes / page * page;
    if (upTo <= file.released) return;
    ::madvise(const_cast<std::uint8_t*>(file.data) + file.released, upTo - file.released, MADV_DONTNEED);
    file.released = upTo;
}

}  // namespace

Bitmap LoadPcxFile(const std::string& path) {
    MappedFile file(path);
    if (!file.data) return nullptr;
    const PcxProgress progress{ReleaseBehind, &file};
    return ReadPcx(file.data, file.size, &progress);
}
