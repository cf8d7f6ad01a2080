// The hand-over between two window-mode starts of one user: the running window listens on a
// local socket in the runtime folder; a second start sends it the files it was given and ends.
// A message is the line "LUMADEX-OPEN 1", then every path followed by a zero byte, then one more
// zero byte; the window answers "OK\n" once it has taken the paths.
#pragma once

#include <string>
#include <vector>

// The socket's path in the runtime folder; empty when there is no runtime folder.
std::string HandOverSocketPath(const std::string& name);

// Listens on the socket at path, replacing a stale socket that a window which has ended left
// behind (nothing answers on it). Returns the listening descriptor (non-blocking), or -1 when a
// live window already listens there or the socket cannot be made.
int ListenForHandOver(const std::string& path);

// Sends the paths to the window listening at path and waits for its answer, trying to connect
// for up to waitMilliseconds (a window that is still starting listens a moment later). True
// once the window has taken them.
bool HandOverToRunningWindow(const std::string& path, const std::vector<std::string>& paths, int waitMilliseconds);

// The message for the paths.
std::string HandOverMessage(const std::vector<std::string>& paths);
// Reads a message received so far: true when it is complete, with its paths; false while more
// is to come. A message that is not one (wrong start, too long) is complete with no paths and
// sets invalid.
bool ReadHandOverMessage(const std::string& received, std::vector<std::string>& paths, bool& invalid);

// Accepts one waiting connection on the listening descriptor (non-blocking), only from a process
// of this user; -1 when none is waiting.
int AcceptHandOver(int listening);
