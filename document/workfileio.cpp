/*
 * Saves a table as one encoded block written atomically, and loads one by passing the file in
 * pieces to a WorkFileDecoder. The table is handed over only in finish(), after the last piece, so
 * an earlier return leaves it alone.
 */
#include "document/workfileio.h"

#include "document/pathrules.h"
#include "document/workfiledecoder.h"
#include "files/atomicfile.h"
#include "files/regularfile.h"

#include <algorithm>

namespace quelvara {

FileError saveWorkFile(FileSystem& system, const std::string& path, const Timetable& table) {
    return writeFileAtomically(system, path, encodeWorkFile(table));
}

WorkFileRead loadWorkFile(FileSystem& system, const std::string& path, Timetable& table,
                          FileError* failure) {
    if (hasWildcard(path)) {
        if (failure) {
            *failure = failedAt(FileStep::Open, ErrnoWildcard);
        }
        return WorkFileRead::Unreadable;
    }
    RegularFile file(system, path);
    const auto unreadable = [&] {
        if (failure) {
            *failure = file.error();
        }
        return WorkFileRead::Unreadable;
    };
    if (!file.isOpen()) {
        return unreadable();
    }
    // The file is read up to the size it had when it was opened.
    std::uint64_t left = file.size();
    WorkFileDecoder decoder;
    while (decoder.wantsMore()) {
        std::span<std::uint8_t> into = decoder.buffer();
        // Capping at what is left makes the last read shorter than the buffer, if need be empty,
        // and filled() takes a short count as the end of the file, which stops the loop.
        into = into.first(std::size_t(std::min<std::uint64_t>(into.size(), left)));
        const std::optional<std::size_t> read = file.read(into);
        if (!read) {
            return unreadable();
        }
        left -= *read;
        decoder.filled(*read);
    }
    return decoder.finish(table);
}

} // namespace quelvara
