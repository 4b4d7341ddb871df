#include "document/workfileio.h"

#include "document/atomicfile.h"
#include "document/pathrules.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace quelvara {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::optional<long> fileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    return size;
}

std::optional<std::vector<std::uint8_t>> readWhole(const std::string& path) {
    const FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    const std::optional<long> size = fileSize(file.get());
    if (!size) {
        return std::nullopt;
    }
    try {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
        if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
            std::ferror(file.get())) {
            return std::nullopt;
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

FileError saveWorkFile(const std::string& path, const Timetable& table) {
    if (hasWildcard(path)) {
        return openFailure();
    }
    return writeFileAtomically(path, encodeWorkFile(table));
}

WorkFileRead loadWorkFile(const std::string& path, Timetable& table) {
    if (hasWildcard(path)) {
        return WorkFileRead::Unreadable;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = readWhole(path);
    if (!bytes) {
        return WorkFileRead::Unreadable;
    }
    return decodeWorkFile(*bytes, table);
}

} // namespace quelvara
