// The input file map: the files the next run converts, sorted by path (byte order).
#pragma once

#include <map>
#include <string>

struct InputFileEntry {
    int added = 0;
    std::string relativeSubfolder;  // empty, or ends in "/"
    std::string baseFolder;         // the folder it was found below (or its own folder), ends in "/"
};

extern std::map<std::string, InputFileEntry> InputFiles;

// Accepts a file for the next run: not empty, extension allowed. The map keeps what it held.
bool AddInputFile(const std::string& path);
// Empties the map.
void ClearInputFiles();
// Window mode shows an accepted file in its main window; console runs leave this empty.
extern void (*InputFileAddedHook)(const std::string& path);
// The sub-folder of a file below a base folder, or empty.
std::string RelativeSubfolder(const std::string& file, const std::string& base);
