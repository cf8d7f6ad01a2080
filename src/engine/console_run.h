// The console conversion run: checks, debug listing, walk, plan and run of the inputs, and the outcome lines.
#pragma once

// Returns the exit code: 0 all converted, 1 refused, 2 some failed, 3 none converted, 130 after
// Ctrl+C (engine/batch.h ExitCode).
int RunConsoleConversion(bool quiet);
