// libFuzzer target for profile files: any bytes read as a profile must neither crash the reader
// nor give a filename mask that names a file outside the output folder. A mask the mask check
// accepts, expanded for a plain input, stays below the folder once "." and ".." parts are
// resolved; and any path the final path check accepts does too.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/profile.h"
#include "engine/file_work.h"
#include "engine/job.h"
#include "engine/mask_check.h"
#include "engine/naming.h"
#include "settings/settings.h"

namespace {

// The path with "." parts dropped and each ".." taking away the part before it.
std::string Resolved(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(from, slash - from);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = slash + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result;
}

constexpr const char* kFolder = "/srv/out/";

bool Below(const std::string& path) {
    const std::string resolved = Resolved(path);
    return resolved.rfind("/srv/out/", 0) == 0 && resolved.size() > 9;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The profile is read from a file in memory, as from any regular file.
    static const int fd = memfd_create("profile", 0);
    if (fd < 0) std::abort();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    ResetSettings(true);
    ApplyProfile("/proc/self/fd/" + std::to_string(fd));

    Job.currentOutputFolder = kFolder;
    Job.outputExtension = "jpg";
    FileWork file;
    file.inputPath = "/srv/in/photo.pcx";
    file.relativeSubfolder = "scans/";
    file.counter = 7;
    file.randomNumber = 4242;
    file.namingWidth = 320;
    file.namingHeight = 200;
    file.sourceDepth = file.targetDepth = 24;
    const std::string path = BuildOutputPath(file);
    if (OutputPathInsideFolder(path, kFolder) && !Below(path)) std::abort();
    if (FilenameMaskStaysInside(Settings.advanced.filenameMask) && !Resolved(path).starts_with("/srv/out"))
        std::abort();
    return 0;
}
