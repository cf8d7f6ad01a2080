// Asking the web site for the latest version number.
#pragma once

// The automatic check at start, when its interval has passed.
void MaybeCheckForUpdates();
// The manual check (command 23).
void CheckForUpdates();
