// The file-converter search window (window 6).
#pragma once

void OpenCustomConverterWindow();
