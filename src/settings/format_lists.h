// The formats this program offers: one input and one output list. The settings take their
// format defaults from them; the engine's format tables describe every entry.
#pragma once

#include <string>
#include <vector>

extern std::vector<std::string> InputFormatList;   // ["pcx"]
extern std::vector<std::string> OutputFormatList;  // ["jpg"]

// Creates the two lists, at start-up.
void CreateFormatLists();
