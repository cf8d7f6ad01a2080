// Window mode from start to end, and the application it runs in.
#pragma once

// Creates the application on the desktop's display. Without a display it prints one line on
// standard error and returns false; Qt is never left to abort the process.
bool StartWindowApplication();
// Loads the configuration, texts, pictures and theme, runs the main window until the user quits
// and saves the configuration.
void RunWindowMode();
// The pictures and theme as window mode and the screenshot mode load them.
void LoadInterfaceImages();
