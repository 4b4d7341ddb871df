/*
 * Sorts a stream of cell records into one slot per cell, then decodes the slots into a table. The
 * first record fixes the table's size. Records are then checked where they lie; from the first one
 * out of place, or once every cell has its record, each further record is copied to the slot it
 * names. The slots start uninitialised, so `placed` marks those that hold their cell's record.
 * Callers alternate buffer() and filled() while wantsMore() is true, then call finish().
 */
#include "document/workfiledecoder.h"

#include <cstring>
#include <vector>

namespace quelvara {

namespace {

constexpr std::size_t MaxCells = std::size_t(MaxColumns) * MaxRows;
constexpr std::size_t ChunkRecords = 150; // about 64 KiB a read

bool admittedCounts(int columns, int rows) {
    return columns >= 1 && columns <= MaxColumns && rows >= 1 && rows <= MaxRows;
}

std::span<const std::uint8_t, CellRecordSize> recordAt(std::span<const std::uint8_t> bytes,
                                                       std::size_t index) {
    return bytes.subspan(index * CellRecordSize).first<CellRecordSize>();
}

} // namespace

WorkFileDecoder::WorkFileDecoder()
    : latest(std::make_unique_for_overwrite<CellRecord[]>(MaxCells)) {}

// Only for counts already admitted: a negative one would wrap to a huge size.
std::size_t WorkFileDecoder::cellCount() const {
    return std::size_t(first.tableColumns) * std::size_t(first.tableRows);
}

std::span<std::uint8_t> WorkFileDecoder::buffer() {
    switch (state) {
    case State::First:
        return {latest[0].data(), MaxCells * CellRecordSize};
    case State::InPlace:
        return {latest[next].data(), (cellCount() - next) * CellRecordSize};
    case State::Anywhere:
        if (!chunk) {
            chunk = std::make_unique_for_overwrite<std::uint8_t[]>(ChunkRecords * CellRecordSize);
        }
        return {chunk.get(), ChunkRecords * CellRecordSize};
    case State::Ended:
        break;
    }
    return {};
}

void WorkFileDecoder::filled(std::size_t size) {
    // Worked out before the records are handled, because that may change the state and with it the
    // buffer's size.
    const bool ended = size < buffer().size();
    // A trailing part record is dropped: 1,000 bytes give 2 records and leave out 128 bytes.
    const std::size_t records = size / CellRecordSize;
    if (state == State::First && records > 0) {
        takeFirst(records);
    } else if (state == State::InPlace) {
        takeInPlace(records);
    } else if (state == State::Anywhere) {
        place({chunk.get(), records * CellRecordSize});
    }
    if (ended) {
        state = State::Ended;
    }
}

// The first read goes straight into the cells' places; its first record decides the table.
void WorkFileDecoder::takeFirst(std::size_t records) {
    first = decodeCell(latest[0]);
    refused = !admittedCounts(first.tableColumns, first.tableRows);
    if (!refused) {
        state = State::InPlace;
        takeInPlace(records);
    }
}

// Records read into the places of cells `next` onwards stay there while each names its own
// cell; from the first that does not, they are moved out and placed one by one.
void WorkFileDecoder::takeInPlace(std::size_t records) {
    const std::size_t columns = std::size_t(first.tableColumns);
    for (std::size_t k = 0; k < records; ++k, ++next) {
        const CellPosition at = recordPosition(latest[next]);
        // The first read can bring more records than the table has cells, so `next` is tested
        // against the count too.
        const bool own = next < cellCount() && at.column >= 0 && std::size_t(at.column) < columns &&
                         at.row >= 0 &&
                         std::size_t(at.row) * columns + std::size_t(at.column) == next;
        if (!own) {
            // The rest is copied out first because place() writes into these same slots: if slot 1
            // holds the record for cell 2, moving it there would destroy the one in slot 2 before
            // it was read.
            const std::vector<std::uint8_t> rest(
                latest[next].data(), latest[next].data() + (records - k) * CellRecordSize);
            state = State::Anywhere;
            place(rest);
            return;
        }
        placed.set(next);
    }
    if (next >= cellCount()) {
        state = State::Anywhere;
    }
}

void WorkFileDecoder::place(std::span<const std::uint8_t> records) {
    for (std::size_t k = 0; k < records.size() / CellRecordSize; ++k) {
        const auto record = recordAt(records, k);
        const CellPosition at = recordPosition(record);
        // Column and row are tested separately, as the index alone would let column 5 of a
        // 5-column table pass for column 0 of the next row.
        if (at.column < 0 || at.column >= first.tableColumns || at.row < 0 ||
            at.row >= first.tableRows) {
            continue;
        }
        const std::size_t index =
            std::size_t(at.row) * std::size_t(first.tableColumns) + std::size_t(at.column);
        std::memcpy(latest[index].data(), record.data(), CellRecordSize);
        placed.set(index);
    }
}

// The grid is refilled in place, so its cells' text buffers serve again, and only the cells no
// record names are cleared.
WorkFileRead WorkFileDecoder::finish(Timetable& table) {
    // Tested first, because a refused record's counts would also fail the check below and be
    // reported as NoRecord.
    if (refused) {
        return WorkFileRead::BadCounts;
    }
    if (!admittedCounts(first.tableColumns, first.tableRows)) {
        return WorkFileRead::NoRecord; // no first record came
    }
    table.reshape(first.tableColumns, first.tableRows, first.tableLineColor,
                  first.tableLineThickness);
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            const std::size_t index = table.cellIndex(c, r);
            // An unmarked slot may still hold bytes from a record that named another cell, so the
            // mark decides, not the content.
            if (placed.test(index)) {
                decodeCell(latest[index], table.cellAt(c, r));
            } else {
                table.cellAt(c, r) = Cell{};
            }
        }
    }
    return WorkFileRead::Read;
}

} // namespace quelvara
