// The progress line of a console run on a terminal: files done of all, megapixels a second, the
// current file (shortened) and the time left, rewritten in place while the run lasts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/batch.h"

// Starts the line for a run of total files; it shows only when standard output is a terminal
// and shown is true, and not before the run has lasted about half a second.
void StartProgressLine(int total, bool shown);
// RunRequest::fileDone for the line: counts the file and redraws at most ten times a second.
void ProgressFileDone(const FileResult& result, const PlannedFile& planned);
// Clears the line, so that the lines printed after the run start on an empty line.
void EndProgressLine();

// The text of the line for a terminal of width columns (exposed for tests).
std::string ProgressLineText(int done, int total, double megapixelsPerSecond, const std::string& file,
                             double secondsLeft, int width);
