// The preview window: the input box's file (or a file of the queue) as the output will come out,
// rendered off the main thread with the current settings or with the values the preferences
// window shows, with an information line, a before/after switch, fit or 1:1, and queue stepping.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QWidget;

struct PreviewWindowParts {
    QWidget* window = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* picture = nullptr;  // accessible name "Preview", the information line as description
    QLabel* info = nullptr;      // the information line, or the reason there is no picture
    QLabel* busy = nullptr;      // "Working..." while a slow picture is rendered
    QPushButton* beforeButton = nullptr;
    QPushButton* actualSize = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* close = nullptr;
    QTimer* changeTimer = nullptr;  // gathers a burst of changes into one request
    QTimer* busyTimer = nullptr;    // shows the busy line when a request takes long

    std::vector<std::string> files;  // the queue: the input box's file, then the input file map
    int index = 0;                   // the file on show
    QImage after;                    // the output of the file on show (reduced when fitted)
    QSize outputSize;                // its size as written
    QImage before;                   // its input, once asked for (reduced when fitted)
    QSize inputSize;                 // the input's own size
    std::string beforePath;          // the file the input image belongs to
    std::string shownPath;           // the file the output image belongs to
    bool showBefore = false;
    bool actual = false;             // 1:1 rather than fitted
    std::uint64_t waitingFor = 0;    // number of the newest request (0: none in progress)
    int delivered = 0;               // outcomes shown so far (tests count them)
    bool followPreferences = false;  // the values come from the preferences window
    ConversionSettings followed;     // those values, while followed
};
extern PreviewWindowParts PreviewWindow;

// Converter > Preview: opens the window beside the main window (or where it was last), or raises
// it, and renders the input box's file.
void OpenPreviewWindow();
// Records the window's frame into the settings, stops the work and closes the window.
void ClosePreviewWindow();
// Records the open window's frame into the settings (the main window's end saves them).
void RecordPreviewWindowFrame();

// Renders again after a change, once changes have paused for a moment.
void PreviewSettingsChanged();
// The preview follows these values (those the preferences window shows) instead of the stored
// settings; nullptr goes back to the stored settings.
void PreviewFollow(const ConversionSettings* shown);
// Steps through the queue by delta files (held to its ends).
void StepPreview(int delta);
// Switches between the output and the input, and between fitted and 1:1.
void SetPreviewBefore(bool before);
void SetPreviewActualSize(bool actual);

// The information line of the picture on show (what the label and the picture's description say).
QString PreviewInfoText();
