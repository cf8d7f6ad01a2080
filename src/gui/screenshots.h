// The screenshot mode (-T folder): two pictures of the main window.
#pragma once

#include <string>

// Shows the main window with sample texts at (400, 400), copies it from the screen after half a
// second and writes folder + "lumadex1.jpg" and its 180-pixel-wide copy "lumadex1x.jpg". An
// empty folder means the program folder; a folder that does not exist makes nothing.
void MakeScreenshots(const std::string& folder);
// The height of the 180-pixel-wide copy of a width x height picture, rounded half up.
int ThumbnailHeight(int width, int height);
