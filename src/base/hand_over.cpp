// The hand-over socket of window mode: listening (with stale sockets replaced), sending the
// paths of a second start, and reading and accepting its messages.
#include "base/hand_over.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "base/platform.h"

namespace {

// Every message starts with these bytes. The reader compares them without the array's terminating
// null, since sizeof counts it.
constexpr char kHeader[] = "LUMADEX-OPEN 1\n";
// 16 << 20 is 16,777,216 bytes; a received buffer longer than this is marked invalid.
constexpr std::size_t kLongestMessage = 16u << 20;

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path and its terminating null must fit in sun_path, which is why size() + 1 bytes are
    // copied; an empty path is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connected socket to path, or -1 with errno telling why.
int Connect(const std::string& path) {
    sockaddr_un address{};
    if (!FillAddress(path, address)) {
        // Any errno other than ENOENT or ECONNREFUSED makes HandOverToRunningWindow give up at
        // once rather than retry.
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved across close so the caller still sees why connect failed.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE. A zero return
        // counts as failure, so the loop cannot spin.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string HandOverSocketPath(const std::string& name) {
    const std::string folder = RuntimeFolder();
    return folder.empty() ? "" : folder + name + ".socket";
}

int ListenForHandOver(const std::string& path) {
    sockaddr_un address{};
    if (!FillAddress(path, address)) return -1;
    struct stat info {};
    // lstat looks at the entry itself, so a link in the socket's place is removed rather than
    // followed.
    if (lstat(path.c_str(), &info) == 0) {
        // Something answers: a live window. A socket nobody answers on is stale; anything else in
        // the socket's place is taken away too (the folder is this user's own).
        const int live = S_ISSOCK(info.st_mode) ? Connect(path) : -1;
        // A live window yields -1, the same as a failure, and its socket is left in place.
        if (live >= 0) {
            close(live);
            return -1;
        }
        if (unlink(path.c_str()) != 0) return -1;
    }
    // Non-blocking, so AcceptHandOver returns -1 when no connection is waiting instead of stalling
    // the caller.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    const mode_t mask = umask(0077);  // the socket is this user's alone
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // umask is process-wide, so it is restored right after bind.
    umask(mask);
    if (!bound || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Each path is followed by a null and one more null ends the list: {"/a", "/b"} gives the header,
// "/a\0/b\0\0". Empty paths and paths holding a null are skipped because they would break this
// framing.
std::string HandOverMessage(const std::vector<std::string>& paths) {
    std::string message = kHeader;
    for (const std::string& path : paths) {
        if (path.empty() || path.find('\0') != std::string::npos) continue;
        message += path;
        message += '\0';
    }
    message += '\0';
    return message;
}

// Returns false while more bytes are needed, and true once decided: complete, or invalid with no
// paths. Only the header bytes received so far are compared, so a partial header such as "LUMA"
// still waits for more.
bool ReadHandOverMessage(const std::string& received, std::vector<std::string>& paths, bool& invalid) {
    paths.clear();
    invalid = false;
    const std::size_t header = sizeof kHeader - 1;
    const std::size_t compared = std::min(received.size(), header);
    if (received.compare(0, compared, kHeader, compared) != 0 || received.size() > kLongestMessage) {
        invalid = true;
        return true;
    }
    std::size_t at = header;
    std::vector<std::string> found;
    while (at < received.size()) {
        const std::size_t end = received.find('\0', at);
        if (end == std::string::npos) return false;
        // An empty entry ends the list; any bytes after it are ignored.
        if (end == at) {
            paths = std::move(found);
            return true;
        }
        found.push_back(received.substr(at, end - at));
        at = end + 1;
    }
    return false;
}

// Loops past connections from other users, closing them. It returns -1 once none is waiting or
// accept fails.
int AcceptHandOver(int listening) {
    while (true) {
        const int fd = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0 && errno == EINTR) continue;
        if (fd < 0) return -1;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid()) return fd;
        close(fd);
    }
}

bool HandOverToRunningWindow(const std::string& path, const std::vector<std::string>& paths, int waitMilliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    int fd = -1;
    // Retries every 50 ms until the deadline.
    while ((fd = Connect(path)) < 0) {
        // Missing or refused: the window may be starting still. Anything else will not change.
        if ((errno != ENOENT && errno != ECONNREFUSED) || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    bool taken = SendAll(fd, HandOverMessage(paths));
    std::string answer;
    while (taken && answer.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd wait{fd, POLLIN, 0};
        // The window answers from its event loop: a few seconds even when it is busy painting.
        const int ready = poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0) + 5000));
        if (ready < 0 && errno == EINTR) continue;
        char buffer[16];
        const ssize_t n = ready > 0 ? read(fd, buffer, sizeof buffer) : 0;
        if (n <= 0) taken = false;
        else answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    // rfind at position 0 tests that the answer starts with "OK\n".
    return taken && answer.rfind("OK\n", 0) == 0;
}
