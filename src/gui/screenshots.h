// The screenshot mode (-T folder): two pictures of the main window.
#pragma once

#include <string>

void MakeScreenshots(const std::string& folder);
