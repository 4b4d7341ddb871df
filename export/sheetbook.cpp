#include "export/sheetbook.h"

#include "document/timetable.h"
#include "editor/editorcore.h"
#include "export/utf8text.h"

#include <algorithm>
#include <cstdio>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace quelvara {

namespace {

constexpr std::uint8_t A4Paper = 9;

int pixelsBetween(std::int32_t from, std::int32_t to, int most) {
    return int(std::clamp<long long>(static_cast<long long>(to) - from, 0, most));
}

// A sheet keeps a column's width in characters of its default font, whose digits are 7 pixels
// wide, the cell's 5 pixels of padding included: stored = floor(256 * px / 7) / 256, which
// spreadsheets show as floor((256 * stored + floor(128 / 7)) / 256 * 7) = px again.
// libxlsxwriter's pixel call stores exactly that; a row's height is kept as 3/4 point a pixel.
void setGeometry(lxw_worksheet* sheet, const Timetable& table) {
    for (int column = 0; column < table.columnCount(); ++column) {
        const Cell& cell = table.cellAt(column, 0);
        worksheet_set_column_pixels(
            sheet, lxw_col_t(column), lxw_col_t(column),
            std::uint32_t(pixelsBetween(cell.left, cell.right, SheetBook::MaxColumnPixels)),
            nullptr);
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        const Cell& cell = table.cellAt(0, row);
        worksheet_set_row_pixels(
            sheet, lxw_row_t(row),
            std::uint32_t(pixelsBetween(cell.top, cell.bottom, SheetBook::MaxRowPixels)), nullptr);
    }
}

QByteArray fileBytes(int file) {
    struct stat status {};
    if (::fstat(file, &status) != 0 || status.st_size <= 0)
        return {};
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t got =
            ::pread(file, bytes.data() + done, std::size_t(bytes.size() - done), off_t(done));
        if (got <= 0)
            return {};
        done += got;
    }
    return bytes;
}

} // namespace

// The library writes to a file name, so the workbook goes to an unnamed memory file, reached
// through /proc: nothing is left on disk, whatever becomes of the process.
SheetBook::SheetBook(const QString& title) : title(title) {
    file = ::memfd_create("quelvara-xlsx", MFD_CLOEXEC);
    if (file < 0)
        return;
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(file);
    book = workbook_new(path.constData());
    if (book)
        formats = std::make_unique<SheetFormats>(book);
}

SheetBook::~SheetBook() {
    if (book)
        lxw_workbook_free(book);
    if (file >= 0)
        ::close(file);
}

bool SheetBook::addTable(const Timetable& table, const QString& name) {
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, names.take(name).toUtf8().constData());
    if (!sheet)
        return false;
    setGeometry(sheet, table);
    // Printed as the PDF export prints it: the whole table on one A4 landscape page.
    worksheet_set_paper(sheet, A4Paper);
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 1);
    std::string text;
    for (const Cell& cell : table.cells()) {
        lxw_format* format = formats->formatOf(cell, table);
        const auto row = lxw_row_t(cell.row);
        const auto column = lxw_col_t(cell.column);
        text.clear();
        appendUtf8(text, cell.text);
        const lxw_error written =
            text.empty() ? worksheet_write_blank(sheet, row, column, format)
                         : worksheet_write_string(sheet, row, column, text.c_str(), format);
        if (written != LXW_NO_ERROR)
            return false;
    }
    return true;
}

bool SheetBook::add(EditorCore& core, int) {
    return addTable(core.timetable(), nextName.isEmpty() ? title : nextName);
}

QByteArray SheetBook::finish() {
    if (!book)
        return {};
    lxw_doc_properties properties{};
    const QByteArray shownTitle = title.toUtf8();
    properties.title = const_cast<char*>(shownTitle.constData());
    char creator[] = "Quelvara " QUELVARA_VERSION;
    properties.author = creator;
    workbook_set_properties(book, &properties);
    const lxw_error closed = workbook_close(book); // frees it too
    book = nullptr;
    if (closed != LXW_NO_ERROR)
        return {};
    return fileBytes(file);
}

} // namespace quelvara
