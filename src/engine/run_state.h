// The reset of the per-run state that a console run does once and the window's New command
// does every time.
#pragma once

// Start page of the preferences window; consumed once the window has shown it.
extern int PreferencesStartPage;

// Empties the conversion job (keeping the debug word) and the batch options, restarts the naming
// values, empties the input file map and rebuilds the allowed input extensions.
void ResetRunState();
