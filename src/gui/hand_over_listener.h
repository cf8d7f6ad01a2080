// The running window's side of the hand-over: files from a second window-mode start.
#pragma once

#include <string>
#include <vector>

// Listens on the hand-over socket named after the title (replacing a stale one). False when
// there is no runtime folder or another window listens there.
bool StartHandOverListener();
void StopHandOverListener();
// What the window does with handed-over paths: queues them (held until a running conversion has
// ended) and brings the main window to the front. Tests replace it to see the paths.
extern void (*HandedOverPathsHook)(const std::vector<std::string>& paths);
// Queues paths held back while a conversion ran; called when the run has ended.
void QueueHeldHandOvers();
