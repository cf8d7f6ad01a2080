// The main window's queue: the files of the input file map as the window adds them (chosen,
// dropped or handed over; folders and list files walked on a thread of their own while the
// window keeps painting), shows them in the input box, and empties it.
#pragma once

#include <QString>

#include <string>
#include <vector>

// Adds files, folders and list files to the queue; what is already queued stays. Files are added
// at once when no walk runs; folders and list files (and anything given while a walk runs) are
// walked on a thread, the status bar counting the files found. The input box shows the result.
void AddInputPaths(const std::vector<std::string>& paths);
// True while a walk is adding files.
bool QueueWalkRunning();
// Waits, processing events, until the walk has ended (at once when none runs).
void WaitForQueueWalk();
// Stops a running walk (what it found so far stays) and waits for it.
void CancelQueueWalk();
// Empties the queue (the New command): a running walk is stopped first.
void ClearQueue();

// The input box's text for the queue: the path of a lone file, "312 files from /home/u/scans"
// for more (the folder all of them lie below), empty for none.
QString QueueSummary();
// Puts the queue's summary in the input box and proposes the folder of the first addition as
// the output folder when none is chosen.
void ShowQueue();
// True while the input box shows the summary of a queue of several files (the user has not
// typed over it).
bool InputBoxShowsQueue();

// Paths the walks passed over since the queue was last emptied, with their reasons.
struct PassedOver {
    std::string path;
    std::string reason;
};
const std::vector<PassedOver>& QueuePassedOver();
