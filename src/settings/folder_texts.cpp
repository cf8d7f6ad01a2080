// Normal form of folder texts and the tidying of the recent output folders.
#include "settings/folder_texts.h"

#include <vector>

#include "base/text.h"

std::string NormalFolderText(std::string_view folder) {
    if (folder.empty()) return {};
    std::string result = folder.front() == '/' ? "/" : "";
    std::size_t start = 0;
    // Runs while start is at most the size so the part after the last "/" is still seen; "/a//./b"
    // splits into "", "a", "", ".", "b", of which only "a" and "b" are kept, after the leading "/"
    // kept above.
    while (start <= folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string_view::npos) end = folder.size();
        const std::string_view part = folder.substr(start, end - start);
        if (!part.empty() && part != ".") {
            result += part;
            result += '/';
        }
        start = end + 1;
    }
    // Only a text made of empty and "." parts, such as "./.", ends empty here; "/" alone keeps its
    // "/".
    return result.empty() ? "./" : result;
}

bool SameFolderText(std::string_view a, std::string_view b) {
    return TextUpper(NormalFolderText(a)) == TextUpper(NormalFolderText(b));
}

std::string TidyFolderList(std::string_view list) {
    std::vector<std::string> kept;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find('\t', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string entry = NormalFolderText(TrimChars(list.substr(start, end - start), " "));
        start = end + 1;
        if (entry.empty()) continue;
        bool copy = false;
        // Each new entry is checked against every kept one without regard to case, so the first
        // spelling seen is the one that stays.
        for (const std::string& earlier : kept) copy = copy || SameFolderText(earlier, entry);
        if (!copy) kept.push_back(entry);
    }
    std::string tidy;
    for (const std::string& entry : kept) tidy += (tidy.empty() ? "" : "\t") + entry;
    return tidy;
}
