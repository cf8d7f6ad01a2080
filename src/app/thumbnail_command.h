// `lumadex --thumbnail INPUT OUTPUT SIZE`: the thumbnail a file manager asks for, as a PNG file.
#pragma once

#include <string>
#include <vector>

// When the first parameter is --thumbnail, makes the thumbnail and ends the program with the
// command's exit code; otherwise returns at once. Called first thing in main, before any
// start-up work: no display, settings file, instance lock or conversion setting is involved.
void RunThumbnailCommandWhenAsked(int argc, char** argv);

// The command with its parameters after --thumbnail: 0 when the thumbnail was written; 1 with
// one line on standard error, and no output file, otherwise.
int RunThumbnailCommand(const std::vector<std::string>& parameters);
