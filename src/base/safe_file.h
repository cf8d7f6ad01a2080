// Files in folders that other accounts may reach: writing a file by replacing it and reading a
// regular file of bounded size, without following a link or stalling on a pipe planted by
// someone else.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Puts a file's contents through the descriptor it is given; false when that failed.
using FileWriter = std::function<bool(int fd)>;

// Replaces (or creates) the file at path with what write puts through the descriptor. The new
// file is made beside the target, unnamed (O_TMPFILE) where the file system allows it and under
// a short fresh name otherwise, written through its own descriptor and renamed over the target
// only when the write succeeded; no existing name is ever opened, so a symbolic link planted at
// the target or the temporary name is replaced, never followed. A replaced regular file keeps
// its permission bits; a new one gets 0666 less the umask. On failure nothing is left behind
// and an existing target is as it was. The data is not flushed to the disk (no fsync). Safe to
// call from several threads at once.
bool WriteFileReplacing(const std::string& path, const FileWriter& write);
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

// Writes every byte to the descriptor, going on after short writes; false on an error.
bool WriteAll(int fd, std::string_view bytes);

// Writes over an existing regular file in place, for a folder that refuses new files while the
// file itself may be written. A link at path is refused, not followed.
bool RewriteFileInPlace(const std::string& path, std::string_view bytes);

// Opens a file for reading only when it is a regular file: the descriptor, or -1. It is opened
// without blocking, so a named pipe or a device answers at once; a symbolic link to a regular
// file is followed. The file's status is stored in info when given.
int OpenRegularFile(const std::string& path, struct stat* info = nullptr);

enum class FileRead { Read, Missing, NotRegular, TooLarge, Failed };
// Reads a whole regular file of at most maxBytes through one descriptor (see OpenRegularFile).
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Test hook: called, when set, after the new file is created and before anything is written to
// it, with the folder and the temporary name (empty while the file is unnamed).
extern void (*SafeFileCreatedHook)(const std::string& folder, const std::string& temporaryName);
// Tests set this to false to make named temporary files where unnamed ones would work.
extern bool SafeFileUnnamedAllowed;
