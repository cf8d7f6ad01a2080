// Linux services behind platform.h.
#include "base/platform.h"
#include "base/text.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {
std::mutex ConsoleMutex;
int GuardFd = -1;

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Offset of local time from UTC at the given moment, in seconds.
long LocalOffset(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local.tm_gmtoff;
}
}  // namespace

void PrintLine(const std::string& text) {
    const std::string shown = ConsoleText(text);
    std::lock_guard lock(ConsoleMutex);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void SetConsoleTitle(const std::string& title) {
    if (!isatty(STDOUT_FILENO)) return;
    const std::string shown = ConsoleText(title);
    std::lock_guard lock(ConsoleMutex);
    std::fprintf(stdout, "\033]0;%s\007", shown.c_str());
    std::fflush(stdout);
}

void WaitForKeyPress() {
    if (!isatty(STDIN_FILENO)) return;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key = 0;
    while (true) {
        const ssize_t got = read(STDIN_FILENO, &key, 1);
        if (got == 1 || got == 0) break;  // a key, or end of input
        if (errno != EINTR) break;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

std::int64_t FileSize(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return -1;
    if (S_ISDIR(info.st_mode)) return -2;
    return info.st_size;
}

bool CreateFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

std::string CreateMissingFolders(const std::string& path, std::size_t from) {
    for (std::size_t slash = path.find('/', from); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string step = path.substr(0, slash);
        if (step.empty() || FileSize(step) == -2 || CreateFolder(step)) continue;
        const int error = errno;
        if (FileSize(step) == -2) continue;
        errno = error;
        return step;
    }
    return "";
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "./";
    std::string exe(buffer, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/') + 1);
}

std::string ApplicationDataFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return WithSlash(TrimChars(config));
    if (const char* home = std::getenv("HOME"); home && *home) return WithSlash(TrimChars(home)) + ".config/";
    return "";
}

std::string FindDataFolder(const std::string& company, const std::string& product) {
    // A new account may have no configuration home yet: make it and every missing folder above.
    const std::string folder = WithSlash(ApplicationDataFolder()) + company + "/" + product + "/";
    CreateMissingFolders(folder, 1);
    return folder;
}

std::string RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        struct stat info {};
        if (lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
            (info.st_mode & 07777) == 0700)
            return WithSlash(runtime);
    }
    // The cache home, else ~/.cache of $HOME, else of the account's own home folder.
    std::string cache;
    if (const char* home = std::getenv("XDG_CACHE_HOME"); home && *home == '/') cache = WithSlash(home);
    else if (const char* home = std::getenv("HOME"); home && *home == '/') cache = WithSlash(home) + ".cache/";
    else if (const passwd* account = getpwuid(geteuid()); account && account->pw_dir && *account->pw_dir == '/')
        cache = WithSlash(account->pw_dir) + ".cache/";
    if (cache.empty()) return "";
    for (std::size_t slash = cache.find('/', 1); slash != std::string::npos; slash = cache.find('/', slash + 1))
        mkdir(cache.substr(0, slash).c_str(), 0700);  // the missing folders on the way, private
    const std::string folder = cache + "lumadex";
    mkdir(folder.c_str(), 0700);
    // Opened without following a link, the folder checked and made private through its descriptor.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat info {};
    const bool own = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
                     ((info.st_mode & 07777) == 0700 || fchmod(fd, 0700) == 0);
    close(fd);
    return own ? folder + "/" : "";
}

GuardState AcquireInstanceGuard(const std::string& name) {
    ReleaseInstanceGuard();
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return GuardState::Unavailable;
    const std::string path = folder + name + ".lock";
    // A link in the lock's place is not followed, and only a regular file of this user counts.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return GuardState::Unavailable;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return GuardState::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return GuardState::HeldByOther;
    }
    GuardFd = fd;
    return GuardState::Taken;
}

void ReleaseInstanceGuard() {
    if (GuardFd >= 0) close(GuardFd);
    GuardFd = -1;
}

void OrderlyEnd(int exitCode) {
    std::fflush(stdout);
    ReleaseInstanceGuard();
    std::_Exit(exitCode);
}

std::int64_t FileModificationTime(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return -1;
    return info.st_mtime + LocalOffset(info.st_mtime);
}

bool SetFileModificationTime(const std::string& path, std::int64_t localSeconds) {
    // A link put in the output's place after the save is not followed to another file.
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    // Local seconds back to UTC: the offset that applies at that moment.
    std::time_t utc = static_cast<std::time_t>(localSeconds);
    utc -= LocalOffset(utc - LocalOffset(utc));
    timespec times[2];
    times[0] = info.st_atim;  // access time stays as it was
    times[1].tv_sec = utc;
    times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
