#include "document/workfileio.h"

#include "document/atomicfile.h"
#include "document/pathrules.h"
#include "document/regularfile.h"
#include "document/workfiledecoder.h"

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
    WorkFileDecoder decoder;
    while (decoder.wantsMore()) {
        const std::optional<std::size_t> read = file.read(decoder.buffer());
        if (!read) {
            return WorkFileRead::Unreadable;
        }
        decoder.filled(*read);
    }
    return decoder.finish(table);
}

} // namespace quelvara
