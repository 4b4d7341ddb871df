#pragma once

#include "document/fileerror.h"

#include <cstdint>
#include <span>
#include <string>

namespace quelvara {

// A path with "*" or "?" is refused with 52 and nothing is written.
// Writes the bytes to a temporary file beside `path` and renames it over the target only once
// everything is written and flushed, so a failure leaves any previous file byte for byte.
// `path` is in the platform's file name encoding (UTF-8 on Linux).
// A read-only target is either made writable and replaced (the work files), or left as it is
// and refused with 70 (exported bitmaps). The check reads the file's write bits itself, so it
// holds for the superuser too.
enum class ReadOnlyTarget { Replace, Refuse };

FileError writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                              ReadOnlyTarget readOnly = ReadOnlyTarget::Replace);

} // namespace quelvara
