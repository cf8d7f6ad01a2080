// The lone-file start: `lumadex picture.pcx`, or "Open With" on a PCX file in a file manager.
#include "gui/lone_file_start.h"

#include <filesystem>
#include <system_error>

#include "cli/command_line.h"
#include "engine/input_files.h"
#include "gui/field_controls.h"

bool AddLoneFileParameter() {
    if (ProgramParameters.size() != 1 || ProgramParameters.front().empty() || !OptionName(0).empty()) return false;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(ProgramParameters.front(), error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(path, error)) return false;
    // The drop refuses other extensions and empty files.
    DropInputFiles({path.string()});
    return InputFiles.count(path.string()) > 0;
}
