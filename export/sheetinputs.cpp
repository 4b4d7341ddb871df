/*
 * Loads the workbooks named among the export jobs and fits the jobs to the sheets found in them.
 * Every workbook is read into a map keyed by its input path before any job is changed or checked,
 * since both later steps look up its tables there. With an output folder, each workbook job is
 * replaced by one job per sheet; without one, the jobs stay as they are and are checked for more
 * tables than their format can hold. The first failure ends the work with a nonzero exit code and
 * its reason in `problem`.
 */
#include "export/sheetinputs.h"

#include "export/inputformats.h"
#include "export/outputformats.h"
#include "export/writeproblem.h"
#include "files/regularfile.h"

#include <set>
#include <vector>

namespace quelvara {

namespace {

// These are exit codes, and 0 is kept for success, which lets `read` test a code as a condition.
constexpr int BadArguments = 2;
constexpr int Missing = 3;
constexpr int Refused = 4;

// No school's workbook comes near this; a larger file is refused before it is read.
constexpr std::uint64_t MaxBookBytes = std::uint64_t(128) << 20;

enum class Bytes { Read, Missing, Unreadable, TooLarge };

// Appends to `bytes`, so the caller passes it empty. `failure` is filled in only for Missing and
// Unreadable.
Bytes readWhole(FileSystem& files, const std::string& path, std::string& bytes,
                FileError& failure) {
    RegularFile file(files, path);
    if (!file.isOpen()) {
        failure = file.error();
        return failure.osError == ENOENT ? Bytes::Missing : Bytes::Unreadable;
    }
    // Exactly 134217728 bytes still pass. The same limit is checked again while reading, because a
    // file can grow after it is opened.
    if (file.size() > MaxBookBytes)
        return Bytes::TooLarge;
    std::vector<std::uint8_t> chunk(65536);
    for (;;) {
        const std::optional<std::size_t> got = file.read(chunk);
        if (!got) {
            failure = file.error();
            return Bytes::Unreadable;
        }
        bytes.append(reinterpret_cast<const char*>(chunk.data()), *got);
        if (bytes.size() > MaxBookBytes)
            return Bytes::TooLarge;
        // A chunk that is not filled marks the end, so a file of exactly 65536 bytes takes a
        // second read that brings nothing.
        if (*got < chunk.size())
            return Bytes::Read;
    }
}

// A sheet's name as a work name: what the prompt would refuse, and names of no file at all.
bool usableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/*?") == std::string::npos;
}

} // namespace

// An input named in several jobs is read once, thanks to the `holds` test. Inputs with no
// spreadsheet format are passed over here.
int SheetInputs::read(ExportOptions& options) {
    for (const ExportJob& job : options.jobs)
        for (const std::string& input : job.inputs)
            if (inputFormatOfFile(input) && !holds(input))
                if (const int code = readBook(input))
                    return code;
    if (!options.outputFolder.empty())
        return spread(options);
    return checkOneFile(options);
}

// The input must have a spreadsheet format, as `read` has checked, because the format is used
// below without a test for null.
int SheetInputs::readBook(const std::string& input) {
    std::string bytes;
    FileError failure;
    switch (readWhole(files, input, bytes, failure)) {
    case Bytes::Read:
        break;
    case Bytes::Missing:
        problem = QStringLiteral("no existe el fichero %1").arg(shownName(input));
        return Missing;
    case Bytes::Unreadable:
        problem = QStringLiteral("no se puede leer %1: %2")
                      .arg(shownName(input), readProblem(input, failure));
        return Refused;
    case Bytes::TooLarge:
        problem = QStringLiteral("%1 es demasiado grande para ser un libro de horarios")
                      .arg(shownName(input));
        return Refused;
    }
    SheetTables tables = inputFormatOfFile(input)->read(bytes, workNameOf(input));
    if (!tables.problem.isEmpty()) {
        problem = QStringLiteral("no se puede leer %1: %2").arg(shownName(input), tables.problem);
        return Refused;
    }
    // Each warning gets its file's name in front, since those of all workbooks end up in one list.
    for (const QString& warning : tables.warnings)
        warnings << QStringLiteral("%1: %2").arg(shownName(input), warning);
    books.emplace(input, std::move(tables));
    return 0;
}

// One job a sheet, named by it, in place of each job of a workbook.
int SheetInputs::spread(ExportOptions& options) {
    std::vector<ExportJob> spreadJobs;
    std::set<std::string> outputs;
    for (const ExportJob& job : options.jobs) {
        // Each job needs at least one input here, and only its first is looked at.
        const std::string& input = job.inputs.front();
        if (!holds(input)) {
            outputs.insert(job.output);
            spreadJobs.push_back(job);
            continue;
        }
        const SheetTables& book = tablesOf(input);
        for (std::size_t sheet = 0; sheet < book.tables.size(); ++sheet) {
            const std::string& name = book.tables[sheet].name;
            if (!usableName(name)) {
                problem = QStringLiteral("la hoja «%1» de %2 no tiene un nombre que sirva de "
                                         "nombre de fichero (ni vacío, ni con «/», «*» o «?»)")
                              .arg(shownName(name), shownName(input));
                return Refused;
            }
            // The folder and name are joined with no separator, so the folder must already end in
            // one: "out/", sheet "1A" and a format named pdf give "out/1A.pdf".
            ExportJob made{
                {input}, options.outputFolder + name + '.' + options.format->name, shownName(name)};
            made.sheet = int(sheet);
            // The insertion fails when the output is already taken, as when two workbooks both
            // have a sheet "1A"; stopping here keeps one from overwriting the other.
            if (!outputs.insert(made.output).second) {
                problem = QStringLiteral("dos horarios irían a %1").arg(shownName(made.output));
                return BadArguments;
            }
            spreadJobs.push_back(std::move(made));
        }
    }
    // The jobs are replaced only once all have been spread, so a refusal leaves the options as
    // they came.
    options.jobs = std::move(spreadJobs);
    return 0;
}

int SheetInputs::checkOneFile(const ExportOptions& options) {
    for (const ExportJob& job : options.jobs) {
        std::size_t tables = 0;
        // A workbook counts as many tables as it has sheets converted, and any other input counts
        // as one: a workbook of three and one other file make four.
        for (const std::string& input : job.inputs)
            tables += holds(input) ? tablesOf(input).tables.size() : 1;
        if (tables > 1 && !options.format->severalToOne) {
            // The names are chosen by the same flag tested above, so the message follows the list
            // of formats.
            QStringList several = formatNames(&OutputFormat::severalToOne);
            for (QString& name : several)
                name.prepend(QLatin1Char('.'));
            problem =
                QStringLiteral("%1 horarios no caben en %2: varios horarios solo van a un %3, o "
                               "con -d a un fichero cada uno")
                    .arg(tables)
                    .arg(shownName(job.output), several.join(QStringLiteral(" o ")));
            return BadArguments;
        }
    }
    return 0;
}

} // namespace quelvara
