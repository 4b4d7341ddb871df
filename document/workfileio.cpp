#include "document/workfileio.h"

#include "document/atomicfile.h"
#include "document/pathrules.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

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

// The bytes of a whole file; no zero-filling first, every byte is read over.
struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

std::optional<FileBytes> readWhole(const std::string& path) {
    // A folder or a device opens as well, but has no size to read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::setvbuf(file.get(), nullptr, _IONBF, 0); // one read straight into the bytes
    const std::optional<long> size = fileSize(file.get());
    if (!size) {
        return std::nullopt;
    }
    try {
        FileBytes bytes{std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(*size)),
                        std::size_t(*size)};
        if (std::fread(bytes.data.get(), 1, bytes.size, file.get()) != bytes.size ||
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
    return writeFileAtomically(path, encodeWorkFile(table));
}

WorkFileRead loadWorkFile(const std::string& path, Timetable& table) {
    if (hasWildcard(path)) {
        return WorkFileRead::Unreadable;
    }
    const std::optional<FileBytes> bytes = readWhole(path);
    if (!bytes) {
        return WorkFileRead::Unreadable;
    }
    return decodeWorkFile(std::span(bytes->data.get(), bytes->size), table);
}

} // namespace quelvara
