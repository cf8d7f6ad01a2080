// Checks that keep the output below its folder whatever the filename mask or the token values
// say: the mask text when a run starts, the full output path before each save.
#include "engine/mask_check.h"

#include <string_view>

namespace {

// Calls visit for every part of the text between slashes; false as soon as visit says so.
template <typename Visit>
bool EveryPart(std::string_view text, Visit visit) {
    while (true) {
        const std::size_t slash = text.find('/');
        if (!visit(text.substr(0, slash), slash == std::string_view::npos)) return false;
        if (slash == std::string_view::npos) return true;
        text.remove_prefix(slash + 1);
    }
}

}  // namespace

bool FilenameMaskStaysInside(const std::string& mask) {
    if (mask.starts_with('/')) return false;
    return EveryPart(mask, [](std::string_view part, bool) { return part != ".."; });
}

bool OutputPathInsideFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    const std::string base = folder.ends_with('/') ? folder : folder + "/";
    if (!path.starts_with(base)) return false;
    return EveryPart(std::string_view(path).substr(base.size()), [](std::string_view part, bool last) {
        if (part == "..") return false;
        return !last || (!part.empty() && part != ".");
    });
}
