#pragma once

#include "document/timetable.h"
#include "document/workfile.h"
#include "files/fileerror.h"

#include <string>

namespace quelvara {

class FileSystem;

// Paths are byte strings, passed to the file system as they are.

// Writes the whole table to a temporary file beside `path` and only then replaces any file
// there (a read-only one included), so a failure keeps the old file byte for byte. A name with
// a wildcard names no file: 52, and the disk is not touched.
FileError saveWorkFile(FileSystem& system, const std::string& path, const Timetable& table);

// Reads a regular file (a link is followed to one) piece by piece, in memory that does not grow
// with the file; anything else is Unreadable at once. Anything but Read keeps `table` as it was.
// When Unreadable, `failure` (if given) gets the step and errno that stopped it.
WorkFileRead loadWorkFile(FileSystem& system, const std::string& path, Timetable& table,
                          FileError* failure = nullptr);

} // namespace quelvara
