// The start with files: `lumadex picture.pcx`, or "Open With" on PCX files in a file manager.
#include "gui/lone_file_start.h"

#include <filesystem>
#include <system_error>

#include "cli/command_line.h"
#include "engine/input_files.h"
#include "gui/field_controls.h"

bool AddLoneFileParameter() {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < ProgramParameters.size(); ++i) {
        if (ProgramParameters[i].empty() || !OptionName(i).empty()) continue;
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(ProgramParameters[i], error).lexically_normal();
        if (!error && std::filesystem::exists(path, error)) paths.push_back(path.string());
    }
    if (paths.empty()) return false;
    // The drop refuses other extensions and empty files.
    DropInputFiles(paths);
    return true;
}
