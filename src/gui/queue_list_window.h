// The list of queued files: every file with its folder, sortable by name or folder, removable one
// by one or all, by mouse, keyboard and screen reader.
#pragma once

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTreeWidget;

struct QueueListParts {
    QDialog* window = nullptr;
    QLabel* count = nullptr;       // "312 files queued"
    QTreeWidget* list = nullptr;   // columns: name, folder; the full path in the item's data
    QLabel* sortLabel = nullptr;
    QComboBox* sortBox = nullptr;  // 0 by name, 1 by folder
    QPushButton* remove = nullptr;
    QPushButton* removeAll = nullptr;
    QPushButton* close = nullptr;
};
extern QueueListParts QueueListWindow;

// Opens the list over the main window (once a running walk has ended). Returns at once.
void OpenQueueListWindow();
// Takes the selected files out of the queue (the Delete key does the same).
void RemoveSelectedQueuedFiles();
// Empties the queue.
void RemoveAllQueuedFiles();
void CloseQueueListWindow();
// Shows files added while the list is open (a drop, a walk ending, a second start's hand-over);
// the row with the keyboard's place keeps it.
void RefreshQueueListWindow();
