// The input walk: the files, folders and list files a user names become entries of the input
// file map, each PCX file with the folder it was found below and its sub-folder there; whatever
// is passed over gets a line with its reason.
#include "engine/batch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "base/safe_file.h"
#include "base/text.h"
#include "engine/format_tables.h"
#include "engine/input_files.h"

namespace {

// A list file may name many thousands of paths, but not more than this many bytes of them.
constexpr std::size_t kListLimit = 64u << 20;

using FolderId = std::pair<dev_t, ino_t>;

struct Walk {
    std::vector<FileResult>& skipped;
    const FileFound& found;
    const std::atomic<bool>* cancel;
    std::set<FolderId> visited;  // folders entered, so that a link back up is not followed again

    bool Cancelled() const { return cancel && cancel->load(); }
    void Skip(const std::string& path, const std::string& reason) {
        skipped.push_back({path, FileOutcome::Skipped, reason});
    }
};

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The text after the last "." of the file name, lower-cased; empty when there is none.
std::string LowerExtension(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? "" : AsciiLower(name.substr(dot + 1));
}

bool IsListFile(const std::string& path) {
    const std::string extension = LowerExtension(path);
    return extension == "txt" || extension == "lst";
}

std::string Reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// A PCX file named or found: queued when it can be read and holds something.
void AddFile(Walk& walk, const std::string& path, const std::string& baseFolder, const std::string& relative,
             const struct stat& info) {
    if (!IsAllowedInputExtension(LowerExtension(path))) return walk.Skip(path, "not a PCX file");
    if (!S_ISREG(info.st_mode)) return walk.Skip(path, "not a regular file");
    if (info.st_size == 0) return walk.Skip(path, "empty file");
    const int fd = OpenRegularFile(path);
    if (fd < 0) return walk.Skip(path, Reason("cannot be read", errno));
    ::close(fd);
    if (InputFiles.count(path)) return walk.Skip(path, "named twice");
    InputFileEntry& entry = InputFiles[path];
    entry.added = 1;
    entry.baseFolder = baseFolder;
    entry.relativeSubfolder = relative;
    if (walk.found) walk.found(path);
}

// Every *.pcx below a folder (any letter case), sub-folders included.
void WalkFolder(Walk& walk, const std::string& base, const std::string& relative) {
    const std::string folder = base + relative;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        return walk.Skip(folder, Reason("folder cannot be read", error));
    }
    if (!walk.visited.insert({info.st_dev, info.st_ino}).second) {
        ::close(fd);
        return;  // reached again through a link: its files are queued already
    }
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        const int error = errno;
        ::close(fd);
        return walk.Skip(folder, Reason("folder cannot be read", error));
    }
    std::vector<std::string> files, folders;
    while (const dirent* item = ::readdir(listing)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        struct stat entry {};
        if (::fstatat(fd, name.c_str(), &entry, 0) != 0) {
            // A link that leads nowhere is not a picture; anything else named *.pcx gets a line.
            if (LowerExtension(name) == "pcx" && errno != ENOENT) walk.Skip(folder + name, Reason("cannot be read", errno));
            continue;
        }
        if (S_ISDIR(entry.st_mode)) folders.push_back(name);
        else if (LowerExtension(name) == "pcx") files.push_back(name);
    }
    ::closedir(listing);
    for (const std::string& name : files) {
        if (walk.Cancelled()) return;
        struct stat entry {};
        if (::stat((folder + name).c_str(), &entry) != 0) {
            walk.Skip(folder + name, Reason("cannot be read", errno));
            continue;
        }
        AddFile(walk, folder + name, base, relative, entry);
    }
    for (const std::string& name : folders) {
        if (walk.Cancelled()) return;
        WalkFolder(walk, base, relative + name + "/");
    }
}

// A path named by the user or a list: a folder, or a file (a list file only when allowed).
bool WalkPath(Walk& walk, const std::string& path, bool listAllowed);

// One path a line; blank and "#" lines are skipped, relative paths are taken from folder.
void WalkList(Walk& walk, const std::string& text, const std::string& folder) {
    std::size_t start = 0;
    while (start < text.size() && !walk.Cancelled()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = TrimChars(line, " \t");
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // Lists name no other lists, so that two lists cannot name each other for ever.
        WalkPath(walk, line[0] == '/' ? line : folder + line, false);
    }
}

bool WalkPath(Walk& walk, const std::string& path, bool listAllowed) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        walk.Skip(path, errno == ENOENT ? "no such file or folder" : Reason("cannot be read", errno));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        WalkFolder(walk, WithSlash(path), "");
        return true;
    }
    if (listAllowed && IsListFile(path)) {
        std::string text;
        if (ReadRegularFile(path, kListLimit, text) != FileRead::Read) {
            walk.Skip(path, "list file cannot be read");
            return false;
        }
        WalkList(walk, text, path.substr(0, path.rfind('/') + 1));
        return true;
    }
    AddFile(walk, path, path.substr(0, path.rfind('/') + 1), "", info);
    return true;
}

// Standard input, read to its end (at most the list limit).
bool ReadStandardInput(std::string& text) {
    char buffer[64 * 1024];
    while (text.size() <= kListLimit) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return false;
}

}  // namespace

bool WalkInput(const std::string& input, std::vector<FileResult>& skipped, const FileFound& found,
               const std::atomic<bool>* cancel) {
    Walk walk{skipped, found, cancel, {}};
    if (input == "-") {
        std::string text;
        if (!ReadStandardInput(text)) {
            walk.Skip("-", "standard input cannot be read");
            return false;
        }
        WalkList(walk, text, "");
        return true;
    }
    return WalkPath(walk, input, true);
}
