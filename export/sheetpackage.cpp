/*
 * Reads a zip package into memory as named parts and writes the parts back as a new zip. open()
 * inflates the entries into parts, part() gives a pointer to edit one in place, addPart() appends
 * one, and pack() builds a zip from what parts holds at that point. With libzip, a source stays
 * the caller's to free until the call that takes it over succeeds.
 */
#include "export/sheetpackage.h"

#include <algorithm>
#include <memory>
#include <zip.h>

namespace quelvara {

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Inflates one part, refusing it once it passes `most` bytes.
bool readPart(zip_t* archive, zip_uint64_t index, std::uint64_t most, std::string& bytes) {
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file)
        return false;
    char chunk[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // Checked before the append, so bytes never grows past most; exactly most is still
        // accepted.
        if (bytes.size() + std::uint64_t(got) > most)
            return false;
        bytes.append(chunk, std::size_t(got));
    }
}

} // namespace

bool SheetPackage::open(std::string_view bytes, std::string& problem) {
    // Emptied first and then filled entry by entry, so parts is complete only when this returns
    // true.
    parts.clear();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller, neither copied nor freed; the archive is closed
    // before open() returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        problem = "no se pudo leer el paquete";
        return false;
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        problem = "el fichero no es un paquete zip válido o está dañado";
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || std::uint64_t(count) > MaxParts) {
        problem = "el paquete tiene demasiadas partes";
        return false;
    }
    std::uint64_t total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive.get(), zip_uint64_t(index), 0);
        if (!name) {
            problem = "el paquete está dañado";
            return false;
        }
        std::string content;
        // Each part is held to what is left of the total, so the subtraction cannot go below zero:
        // after 200 MiB the next part may have 56 MiB, not 64.
        const std::uint64_t most = std::min(MaxPartBytes, MaxTotalBytes - total);
        if (!readPart(archive.get(), zip_uint64_t(index), most, content)) {
            problem = content.size() >= most
                          ? "el paquete se expande a más de lo que puede ser un horario"
                          : "el paquete está dañado (parte " + std::string(name) + ")";
            return false;
        }
        total += content.size();
        parts.emplace_back(name, std::move(content));
    }
    return true;
}

std::string* SheetPackage::part(std::string_view name) {
    // The first of equal names wins. The pointer holds only until parts changes size, as addPart()
    // may move the strings.
    for (auto& [partName, bytes] : parts)
        if (partName == name)
            return &bytes;
    return nullptr;
}

void SheetPackage::addPart(std::string name, std::string bytes) {
    // A name already present is not replaced, and pack() then fails, because zip_file_add()
    // refuses a second entry of that name without its overwrite flag.
    parts.emplace_back(std::move(name), std::move(bytes));
}

std::string SheetPackage::pack() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!target)
        return {};
    // One more reference, since zip_close() gives up the archive's own and the packed bytes are
    // read from target afterwards.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        // Both references are still held here, as the failed open took neither.
        zip_source_free(target);
        zip_source_free(target);
        return {};
    }
    for (const auto& [name, bytes] : parts) {
        // The bytes are not copied; libzip reads them at zip_close(), so parts must stay as it is
        // until then.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = data ? zip_file_add(archive, name.c_str(), data, 0) : -1;
        if (index < 0) {
            zip_source_free(data);
            zip_discard(archive);
            zip_source_free(target);
            return {};
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    std::string packed;
    // A failed zip_close() leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    } else if (zip_source_open(target) == 0) {
        char chunk[65536];
        zip_int64_t got;
        while ((got = zip_source_read(target, chunk, sizeof chunk)) > 0)
            packed.append(chunk, std::size_t(got));
        zip_source_close(target);
    }
    zip_source_free(target);
    return packed;
}

} // namespace quelvara
