#pragma once

#include "files/atomicfile.h"
#include "files/fileerror.h"
#include "files/temporaryfile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quelvara {

class FileSystem;

// The outputs of a batch, each written whole and synced beside its target as soon as it is
// made, and put in place only once all of them are there: a batch that fails before then
// changes no file, and what it wrote goes with this object (or with the killed process).
// Names that are links are followed as the kernel follows them.
class StagedOutputs {
public:
    // Every file call goes through `files`; a read-only target is replaced or refused as
    // `readOnly` says, as for a single export of the format.
    StagedOutputs(FileSystem& files, ReadOnlyTarget readOnly);
    ~StagedOutputs();
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;

    // The file to become `path`, or why it cannot: the rules of a single export's write.
    FileError stage(const std::string& path, std::span<const std::uint8_t> bytes);

    // Gives every staged file its target's name while holding a lock on each folder, so two
    // batches into one folder put their sets in place one after the other. On failure, `failed`
    // is the output it met and `replaced` those already in place.
    FileError commit(std::string& failed, std::vector<std::string>& replaced);

private:
    struct Folder {
        std::string path;
        int fd = -1;
        int error = 0; // why it could not be opened
        bool listable = true;
    };
    struct Output {
        std::string path;
        std::size_t folder = 0;
        std::string name;
        bool followed = false; // the name came from a link: the same file is checked
        dev_t device = 0;
        ino_t inode = 0;
        std::unique_ptr<TemporaryFile> file;
    };

    FileError place(Output& output);
    std::size_t folderNamed(const std::string& path);
    void lockFolders(int operation);

    FileSystem& files;
    ReadOnlyTarget readOnly;
    std::vector<Folder> folders;
    std::vector<Output> outputs;
};

} // namespace quelvara
