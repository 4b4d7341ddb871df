#pragma once

#include <string>

namespace quelvara {

class FileSystem;

// One place for an unsaved table's copy: "Sin grabar" for the first, then "Sin grabar 2",
// "Sin grabar 3", … A running editor holds its slot with a lock on the slot's hidden lock file
// (".Sin grabar.lock"), not on the copy, whose file every write replaces; the lock goes with
// the process, so a crashed run frees its slot too. Only the holder moves or writes a slot's
// files.
class UnsavedSlot {
public:
    // `folder` in the file system's encoding, ending with "/".
    UnsavedSlot(FileSystem& files, std::string folder);
    ~UnsavedSlot();
    UnsavedSlot(const UnsavedSlot&) = delete;
    UnsavedSlot& operator=(const UnsavedSlot&) = delete;

    // Takes the lowest slot no running editor holds; false when no lock file can be made there.
    bool take();
    bool held() const { return lockFd >= 0; }

    // The work name of the slot's copy, and of the copy before it.
    std::string workName() const;
    std::string earlierWorkName() const;
    std::string copyPath() const;

    // Moves a copy an ended run left in the slot out of the way, to the slot's "anterior" name,
    // or when that cannot be replaced, to the first free "anterior 2", "anterior 3", …; false
    // when it is still in the way. Anything but a file in the slot's place stays where it is.
    bool keepEarlierCopy();

private:
    bool tryLock(int number);
    bool moveTo(const std::string& from, const std::string& to);

    FileSystem& files;
    std::string folder;
    int number = 0;
    int lockFd = -1;
};

} // namespace quelvara
