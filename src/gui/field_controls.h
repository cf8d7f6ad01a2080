// The input box, the recent output folders and the output format list of the main window, and
// the image dialog of the watermark settings.
#pragma once

#include <string>
#include <vector>

class QLineEdit;

bool SelectInputFile();
void SelectOutputFolder();
bool RememberOutputFolder(const std::string& folder);
void RefreshOutputFolderList();
std::string RecentOutputFolder(int index);
// A new input or output folder puts "Ready" on the status bar: what an earlier start reported
// (a refusal, a result) no longer applies.
void ReadyWhenFieldsChange();
// The window-mode effects of a file accepted into the input file map.
void ShowAddedInputFile(const std::string& path);
// The first of the dropped paths goes to the input file map, like a chosen file.
void DropInputFiles(const std::vector<std::string>& paths);
// Fills the output format list and selects Output/Format.
void FillOutputFormatList();
// The watermark image dialog for the given box; true when a file was chosen.
bool SelectWatermarkImage(QLineEdit* box);
// The filter of that dialog, in "label|patterns|..." form.
std::string WatermarkImageFilter();
