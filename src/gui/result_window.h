// The result of a run in which anything failed or was skipped: how many, every such file with its
// reason in a details area that can be selected and copied, and the way to the output folder.
#pragma once

#include <string>
#include <vector>

#include "engine/batch.h"

class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;

struct ResultWindowParts {
    QDialog* window = nullptr;
    QLabel* summary = nullptr;        // "Converted: 10 of 12. Failed: 1, skipped: 1."
    QLabel* detailsLabel = nullptr;
    QPlainTextEdit* details = nullptr;  // one line a file: "path: failed: reason"
    QPushButton* openFolder = nullptr;
    QPushButton* close = nullptr;
    std::string outputFolder;
};
extern ResultWindowParts ResultWindow;

// The details area's text for the results that did not convert, one line each.
std::string ResultDetails(const std::vector<FileResult>& results);
// Opens the window over the main window when anything failed or was skipped (queued counts the
// files the run was given); returns at once. False when everything converted (nothing opens).
bool OpenResultWindow(const std::vector<FileResult>& results, int queued, const std::string& outputFolder);
void CloseResultWindow();
