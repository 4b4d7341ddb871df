#pragma once

#include "document/cellrecord.h"
#include "document/timetable.h"
#include "document/workfile.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <span>

namespace quelvara {

// Takes a work file's bytes in order and keeps only the last record naming each cell, so the
// memory held is that of the largest table whatever the file's size. The caller reads into
// buffer() and reports with filled(); a file as the editor writes it (each record in its own
// cell's place) is read straight into place. The table changes only in finish(), so a read
// that fails part-way leaves it as it was.
class WorkFileDecoder {
public:
    WorkFileDecoder();

    // Where the next bytes go; always whole records.
    std::span<std::uint8_t> buffer();
    // `size` bytes were read into buffer(); fewer than it holds means the file ended there.
    void filled(std::size_t size);
    // False once the file has ended, or its first record has refused it.
    bool wantsMore() const { return state != State::Ended && !refused; }
    // Read replaces `table`; NoRecord and BadCounts leave it as it was.
    WorkFileRead finish(Timetable& table);

private:
    enum class State { First, InPlace, Anywhere, Ended };

    std::size_t cellCount() const;
    void takeFirst(std::size_t records);
    void takeInPlace(std::size_t records);
    void place(std::span<const std::uint8_t> records);

    State state = State::First;
    bool refused = false;
    Cell first;
    std::size_t next = 0; // the cell whose record comes next, while records come in place
    std::unique_ptr<CellRecord[]> latest; // by cell, in row order
    std::bitset<std::size_t(MaxColumns) * MaxRows> placed;
    std::unique_ptr<std::uint8_t[]> chunk; // for records that may name any cell
};

} // namespace quelvara
