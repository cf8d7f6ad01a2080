// The About window (window 8).
#pragma once

void OpenAboutWindow();
