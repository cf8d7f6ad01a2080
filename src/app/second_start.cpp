// The second window-mode start: the paths it was given go to the window that is already open.
#include "app/second_start.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/hand_over.h"
#include "base/identity.h"
#include "cli/command_line.h"

bool HandOverToOpenWindow() {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < ProgramParameters.size(); ++i) {
        if (ProgramParameters[i].empty() || !OptionName(i).empty()) continue;
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(ProgramParameters[i], error);
        if (!error) paths.push_back(path.lexically_normal().string());
    }
    const std::string socket = HandOverSocketPath(MakeTitle());
    return !socket.empty() && HandOverToRunningWindow(socket, paths, 2000);
}
