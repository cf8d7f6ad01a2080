// Writing a file by replacing it through its own descriptor, and reading a regular file through
// one descriptor, so that links and pipes planted by another account are never followed or
// waited for.
#include "base/safe_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>

void (*SafeFileCreatedHook)(const std::string& folder, const std::string& temporaryName) = nullptr;
bool SafeFileUnnamedAllowed = true;

namespace {

constexpr int kNameAttempts = 100;

// Closes a descriptor at the end of its scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Closes now; false when the close reported an error (a delayed write error on some file
    // systems).
    bool Close() {
        const int value = fd;
        fd = -1;
        return value < 0 || ::close(value) == 0;
    }
};

// A short name no one can guess, hidden in listings: ".lumadex-" and twelve hexadecimal digits.
// Its length does not depend on the target's, so every legal target name can be saved.
std::string FreshTemporaryName() {
    static std::atomic<unsigned long long> counter{0};
    unsigned long long value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
        // Without random bytes the name is merely unique; O_EXCL still refuses anything planted.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        value = (static_cast<unsigned long long>(getpid()) << 24) ^ counter.fetch_add(1) ^ static_cast<unsigned long long>(now);
    }
    char name[32];
    std::snprintf(name, sizeof name, ".lumadex-%012llx", value & 0xFFFFFFFFFFFFULL);
    return name;
}

// Gives the unnamed file a temporary name in the folder; empty when it cannot be linked.
std::string LinkUnnamed(int fd, int folderFd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = FreshTemporaryName();
        if (::linkat(AT_FDCWD, self.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
        if (errno == EEXIST) continue;
        // Without /proc the descriptor itself can be linked, by a process allowed to.
        if (::linkat(fd, "", folderFd, name.c_str(), AT_EMPTY_PATH) == 0) return name;
        if (errno != EEXIST) return "";
    }
    return "";
}

// True when the name in the folder is still the file behind the descriptor.
bool NameIsFile(int folderFd, const std::string& name, int fd) {
    struct stat byName {}, byDescriptor {};
    return ::fstatat(folderFd, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byDescriptor) == 0 &&
           byName.st_dev == byDescriptor.st_dev && byName.st_ino == byDescriptor.st_ino;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, const FileWriter& write) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;

    const Descriptor folderFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.fd < 0) return false;
    // A regular file being replaced passes its permissions on; a link or anything else does not.
    struct stat old {};
    const bool keepMode = ::fstatat(folderFd.fd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);

    std::string temporary;
    Descriptor file(SafeFileUnnamedAllowed ? ::openat(folderFd.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1);
    const bool unnamed = file.fd >= 0;
    for (int attempt = 0; !unnamed && file.fd < 0 && attempt < kNameAttempts; ++attempt) {
        // O_EXCL makes a new file or fails, whatever (even a link) holds the name.
        temporary = FreshTemporaryName();
        file.fd = ::openat(folderFd.fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file.fd < 0 && errno != EEXIST) return false;
    }
    if (file.fd < 0) return false;
    auto Discard = [&]() {
        if (!temporary.empty() && NameIsFile(folderFd.fd, temporary, file.fd)) ::unlinkat(folderFd.fd, temporary.c_str(), 0);
        return false;
    };

    if (keepMode) ::fchmod(file.fd, old.st_mode & 0777);
    if (SafeFileCreatedHook) SafeFileCreatedHook(folder, temporary);
    if (!write(file.fd)) return Discard();
    if (unnamed) {
        temporary = LinkUnnamed(file.fd, folderFd.fd);
        if (temporary.empty()) return false;
    }
    // A temporary name swapped by someone else in the meantime is not moved into place.
    if (!NameIsFile(folderFd.fd, temporary, file.fd)) return false;
    if (!file.Close()) {
        ::unlinkat(folderFd.fd, temporary.c_str(), 0);
        return false;
    }
    if (::renameat(folderFd.fd, temporary.c_str(), folderFd.fd, name.c_str()) == 0) return true;
    ::unlinkat(folderFd.fd, temporary.c_str(), 0);
    return false;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    return WriteFileReplacing(path, [bytes](int fd) { return WriteAll(fd, bytes); });
}

bool RewriteFileInPlace(const std::string& path, std::string_view bytes) {
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (::ftruncate(file.fd, 0) != 0) return false;
    return WriteAll(file.fd, bytes);
}

int OpenRegularFile(const std::string& path, struct stat* info) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat own {};
    struct stat& status = info ? *info : own;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    struct stat info {};
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    if (::fstat(file.fd, &info) != 0) return FileRead::Failed;
    if (!S_ISREG(info.st_mode)) return FileRead::NotRegular;
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return FileRead::TooLarge;
    // The file may grow while it is read: one byte more than allowed tells.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t done = 0;
    while (true) {
        if (done == text.size()) {
            if (text.size() > maxBytes) return FileRead::TooLarge;
            text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t got = ::read(file.fd, text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileRead::Failed;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done > maxBytes) return FileRead::TooLarge;
    text.resize(done);
    bytes = std::move(text);
    return FileRead::Read;
}
