#pragma once

#include "files/fileerror.h"
#include "files/temporaryfile.h"

#include <cstdint>
#include <span>
#include <string>

namespace quelvara {

class FileSystem;

// A path with "*" or "?" is refused with 52 and nothing is written.
// Writes the bytes to a temporary file in the target's folder and renames it over the target
// only once everything is written and synced, then syncs the folder; a failure leaves any
// previous file byte for byte, and a killed save leaves no file behind that a later save into
// the folder does not remove. The replaced file's owner and group are kept where the user may
// set them (always for the superuser), and its mode.
// `path` is a byte string, passed to the file system as it is. Only a regular file or nothing
// is replaced: a name that is, or links to, a device, FIFO, socket or folder is refused with 52
// and left alone. A link to a regular file has its target replaced; the link stays. Links are
// followed by the kernel alone, so a link it refuses to follow (fs.protected_symlinks) is
// refused with 52, errno EACCES, and what it names is left alone. An existing target is opened
// with O_PATH only and replaced by a rename, so fs.protected_regular, which guards O_CREAT opens
// of existing files, never applies: who may replace a file in a sticky folder is the sticky
// rule's on renames. Only the missing end of a link is made with O_CREAT, by the kernel.
// The folder's stale temporary files are removed before the save makes its own; a save that
// finds the medium or folder full (ENOSPC, EDQUOT) cleans again and tries once more.
// A read-only target is either made writable and replaced (the work files), or left as it is
// and refused with 70 (exported bitmaps). The check reads the file's write bits itself, so it
// holds for the superuser too.
enum class ReadOnlyTarget { Replace, Refuse };

// Every step's failure comes with its errno: a failed open or creation is FileStep::Open.
FileError writeFileAtomically(FileSystem& system, const std::string& path,
                              std::span<const std::uint8_t> bytes,
                              ReadOnlyTarget readOnly = ReadOnlyTarget::Replace,
                              TemporaryFile::Kind kind = TemporaryFile::Kind::Unnamed);

} // namespace quelvara
