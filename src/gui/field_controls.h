// The input box, the recent output folders and the output format list of the main window, and
// the image dialog of the watermark settings.
#pragma once

#include <string>
#include <vector>

class QLineEdit;

// The open dialog (several files may be chosen) adds to what is queued; true when anything was
// added or is being added.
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
// Dropped files, folders and list files are added to what is queued.
void DropInputFiles(const std::vector<std::string>& paths);
// The input box holds a path the user typed (not the queue's summary): the queue becomes that
// path alone, as a Convert would take it, before more is added to it.
void QueueTypedPath();
// Fills the output format list and selects Output/Format.
void FillOutputFormatList();
// The watermark image dialog for the given box; true when a file was chosen.
bool SelectWatermarkImage(QLineEdit* box);
// The filter of that dialog, in "label|patterns|..." form.
std::string WatermarkImageFilter();
