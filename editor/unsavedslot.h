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

    // Takes the lowest slot no running editor holds, passing over lock files that cannot be
    // used (a link, a FIFO, a folder, one this user may not open); false when none can be had,
    // and then error() says why: the folder's errno, or EBUSY when every slot is in use.
    bool take();
    bool held() const { return lockFd >= 0; }
    int error() const { return failure; }

    // The work name of the slot's copy, and of the copy before it.
    std::string workName() const;
    std::string earlierWorkName() const;
    std::string copyPath() const;

    // Moves a copy an ended run left in the slot out of the way, to the slot's "anterior" name,
    // or when that cannot be replaced, to the first free "anterior 2", "anterior 3", …; false
    // when it is still in the way. Anything but a file in the slot's place stays where it is.
    bool keepEarlierCopy();

private:
    enum class Attempt { Locked, InTheWay, Refused };
    Attempt tryLock(int number);
    bool moveTo(const std::string& from, const std::string& to);

    FileSystem& files;
    std::string folder;
    int number = 0;
    int lockFd = -1;
    int failure = 0;
};

} // namespace quelvara
