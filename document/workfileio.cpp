/*
 * Saving hands the encoded table to the atomic writer. Loading loops: the decoder lends a buffer,
 * the file fills it, and the decoder is told the count; the table is passed in only at the end, to
 * finish.
 */
#include "document/workfileio.h"

#include "document/pathrules.h"
#include "document/workfiledecoder.h"
#include "files/atomicfile.h"
#include "files/regularfile.h"

#include <algorithm>

namespace quelvara {

FileError saveWorkFile(const std::string& path, const Timetable& table) {
    return writeFileAtomically(path, encodeWorkFile(table));
}

WorkFileRead loadWorkFile(const std::string& path, Timetable& table) {
    if (hasWildcard(path)) {
        return WorkFileRead::Unreadable;
    }
    RegularFile file(path);
    if (!file.isOpen()) {
        return WorkFileRead::Unreadable;
    }
    // The file is read up to the size it had when it was opened.
    std::uint64_t left = file.size();
    WorkFileDecoder decoder;
    while (decoder.wantsMore()) {
        std::span<std::uint8_t> into = decoder.buffer();
        // With 10 bytes left, a larger buffer is cut to 10. Comparing in 64 bits keeps a huge size
        // from being truncated first.
        into = into.first(std::size_t(std::min<std::uint64_t>(into.size(), left)));
        const std::optional<std::size_t> read = file.read(into);
        if (!read) {
            return WorkFileRead::Unreadable;
        }
        left -= *read;
        decoder.filled(*read);
    }
    return decoder.finish(table);
}

} // namespace quelvara
