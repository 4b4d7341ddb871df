/*
 * Makes the output files of an export command: it brings each input's table into the one editor
 * core, checks that the table can be drawn, hands it to the writer of the chosen format and puts
 * the finished bytes on disk. A single job is made in memory and written atomically; several are
 * made in child processes, staged, and committed together. A step that fails leaves its text in
 * `message` and returns an outcome that the callers pass up unchanged. The core holds one table at
 * a time, so a table has to reach the writer before the next one is loaded.
 */
#include "export/workfileexporter.h"

#include "document/workfileio.h"
#include "draw/croppedexport.h"
#include "export/forkedjobs.h"
#include "export/outputfolder.h"
#include "export/outputformats.h"
#include "export/stagedoutputs.h"
#include "export/tablewriter.h"
#include "export/writeproblem.h"
#include "files/atomicfile.h"
#include "files/filesystem.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara {

namespace {

// Past this many, more processes making files side by side gain little and cost memory.
constexpr int MaxWorkers = 8;

} // namespace

// `sheets` is built by its initialiser in the class from the member `files`, so `files` must stay
// declared before it.
WorkFileExporter::WorkFileExporter(std::string dataFolder, FileSystem& files)
    : dataFolder(std::move(dataFolder)), files(files), core(QString(), files) {}

// Anything there, or something that will not say: the read tells why.
bool WorkFileExporter::exists(const std::string& path) const {
    struct stat status {};
    // The flag 0 follows symbolic links, so a link to nothing counts as absent, while a path that
    // fails with EACCES counts as there.
    return files.fstatat(AT_FDCWD, path.c_str(), &status, 0) == 0 ||
           (errno != ENOENT && errno != ENOTDIR);
}

// False also when the path cannot be examined, so locate() treats such a path as a file and
// returns it to be read, and the failure is told there.
bool WorkFileExporter::isFolder(const std::string& path) const {
    struct stat status {};
    return files.fstatat(AT_FDCWD, path.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode);
}

WorkFileExporter::Outcome WorkFileExporter::run(const ExportOptions& given) {
    ExportOptions options = given;
    // Comes before any job is made, because make() asks `sheets` which inputs are spreadsheets. A
    // code other than zero becomes the outcome as it is.
    if (const int code = sheets.read(options))
        return fail(Outcome(code), sheets.problem);
    if (options.jobs.size() > 1)
        return inOutputFolder(options, [&] { return runBatch(options); });
    QByteArray bytes;
    // Made before the output folder is touched, so an input that cannot be read or drawn leaves no
    // new folder behind.
    if (const Outcome made = make(options.jobs.front(), options, bytes); made != Done)
        return made;
    return inOutputFolder(options, [&] {
        return writeBytes(options.jobs.front().output, bytes, readOnlyRule(options));
    });
}

// -d's folder is made for the writing, and removed again when nothing could be put in it.
template <typename Write>
WorkFileExporter::Outcome WorkFileExporter::inOutputFolder(const ExportOptions& options,
                                                           Write write) {
    bool made = false;
    if (const Outcome folder = makeFolder(options.outputFolder, made); folder != Done)
        return folder;
    const Outcome written = write();
    // `made` protects a folder that was already there: after a failed write only one created by
    // this run is removed.
    if (written != Done && made)
        removeEmptyFolder(files, options.outputFolder);
    return written;
}

ReadOnlyTarget WorkFileExporter::readOnlyRule(const ExportOptions& options) {
    return options.format->replacesReadOnly ? ReadOnlyTarget::Replace : ReadOnlyTarget::Refuse;
}

// The first job in order that failed gives the outcome; a job that could not be made counts
// before any that could not be written, as when every file was made before any was written.
WorkFileExporter::Outcome WorkFileExporter::runBatch(const ExportOptions& options) {
    StagedOutputs staged(files, readOnlyRule(options));
    // SIZE_MAX means no failure yet. It is above any job's index, so the first failure passes the
    // `job < madeWrong` test.
    std::size_t madeWrong = SIZE_MAX, writtenWrong = SIZE_MAX;
    Outcome outcome = Done;
    QString why, writeWhy;
    const auto arrived = [&](std::size_t job, JobResult&& result) {
        if (result.outcome != Done) {
            // Results need not arrive in the order of the jobs. If job 5 fails and then job 2, job
            // 2 takes over the outcome and the text; a later failure of job 7 changes nothing.
            if (job < madeWrong)
                madeWrong = job, outcome = Outcome(result.outcome), why = result.message;
            return;
        }
        // Placed after the test for failed jobs, so that one arriving late is still weighed
        // against the failure already noted, even though staging has stopped.
        if (madeWrong != SIZE_MAX || writtenWrong != SIZE_MAX)
            return; // nothing more is worth writing
        const auto* data = reinterpret_cast<const std::uint8_t*>(result.bytes.constData());
        const std::string& output = options.jobs[job].output;
        if (const FileError error = staged.stage(output, {data, std::size_t(result.bytes.size())});
            !error.ok())
            writtenWrong = job, writeWhy = cannotWrite(output, error);
    };
    // A child process works on its own copy of this object, so the text make() leaves in `message`
    // reaches the parent only by being carried in the result.
    const auto makeJob = [&](std::size_t index) {
        JobResult result;
        result.outcome = make(options.jobs[index], options, result.bytes);
        result.message = message;
        return result;
    };
    // One worker for each usable core up to the limit: 4 cores give 4 workers, 16 give 8.
    makeInChildren(options.jobs.size(), Workers{std::min(usableCores(), MaxWorkers)}, makeJob,
                   arrived);
    // Both checks stand before commit(), so a single job that failed keeps the whole batch from
    // being put in place.
    if (madeWrong != SIZE_MAX)
        return fail(outcome, why);
    if (writtenWrong != SIZE_MAX)
        return fail(WriteFailed, writeWhy);
    return commit(staged);
}

WorkFileExporter::Outcome WorkFileExporter::commit(StagedOutputs& staged) {
    std::string failed;
    std::vector<std::string> replaced;
    // This can fail partway through the batch. `replaced` then names the outputs that already have
    // their new contents, and the message lists them so the user knows which files changed.
    const FileError error = staged.commit(failed, replaced);
    if (error.ok())
        return Done;
    QString text = cannotWrite(failed, error);
    if (!replaced.empty()) {
        QStringList names;
        for (const std::string& name : replaced)
            names << shownName(name);
        text +=
            QStringLiteral("; ya se habían sustituido %1").arg(names.join(QStringLiteral(", ")));
    }
    return fail(WriteFailed, text);
}

WorkFileExporter::Outcome WorkFileExporter::makeFolder(const std::string& folder, bool& made) {
    const FileError error = makeOutputFolder(files, folder, made);
    if (error.ok())
        return Done;
    const std::string path = folderPath(folder);
    return fail(WriteFailed, QStringLiteral("no se pudo crear la carpeta %1: %2")
                                 .arg(shownName(path), writeProblem(path, error)));
}

WorkFileExporter::Outcome WorkFileExporter::make(const ExportJob& job, const ExportOptions& options,
                                                 QByteArray& bytes) {
    // One writer takes the job's inputs in their order, so a job with several inputs still ends in
    // one file.
    const std::unique_ptr<TableWriter> writer = options.format->writer(job.title);
    for (const std::string& input : job.inputs) {
        // Spreadsheets were read in run() and only their tables are handed over here; any other
        // input is a work file, read now.
        if (sheets.holds(input)) {
            if (const Outcome added = addSheets(job, input, *writer, options.scale); added != Done)
                return added;
            continue;
        }
        if (const Outcome drawable = readDrawable(input, options.scale); drawable != Done)
            return drawable;
        // The name is given before add(), so the writer has it when the table comes. add() takes
        // whatever readDrawable() has just left in the core.
        writer->nameNext(shownName(workNameOf(input)));
        if (!writer->add(core, options.scale))
            return fail(Refused,
                        QStringLiteral("no hay memoria para dibujar %1").arg(shownName(input)));
    }
    bytes = writer->finish();
    // An empty result is how the writer's failure shows here; no output is expected to have zero
    // bytes.
    if (bytes.isEmpty())
        return fail(WriteFailed,
                    QStringLiteral("no se pudo componer %1").arg(shownName(job.output)));
    return Done;
}

// The name as given, then with ".log", here and then (a bare name) in the data folder. A folder
// is passed over while a later candidate is a file, so a class's folder beside its work file
// does not hide it. Empty when nothing of these names exists.
std::string WorkFileExporter::locate(const std::string& workFile) const {
    // An empty name is no name, as in the prompt, not the hidden file ".log".
    if (workFile.empty())
        return {};
    std::vector<std::string> candidates{workFile, workFile + ".log"};
    // The name is joined straight to `dataFolder`, which is why that must end in "/". These
    // candidates go last, so a file in the current folder wins over one of the same name in the
    // data folder.
    if (workFile.find('/') == std::string::npos && !dataFolder.empty()) {
        candidates.push_back(dataFolder + workFile);
        candidates.push_back(dataFolder + workFile + ".log");
    }
    // With a folder "obra" and a file "obra.log", the folder is remembered, the search goes on and
    // "obra.log" is returned. If only folders turn up, the first of them is returned, so read()
    // does not report the name as missing.
    std::string found;
    for (const std::string& candidate : candidates) {
        if (!exists(candidate))
            continue;
        if (!isFolder(candidate))
            return candidate;
        if (found.empty())
            found = candidate;
    }
    return found;
}

WorkFileExporter::Outcome WorkFileExporter::read(const std::string& workFile) {
    const std::string path = locate(workFile);
    // The same test as in locate(), so the message mentions the data folder only when it was
    // searched.
    const bool bare = workFile.find('/') == std::string::npos;
    const QString names = QStringLiteral("%1 ni %1.log").arg(shownName(workFile));
    if (path.empty())
        return fail(Missing, bare && !dataFolder.empty()
                                 ? QStringLiteral("no existe el fichero de trabajo %1, ni en la "
                                                  "carpeta actual ni en %2")
                                       .arg(names, shownName(dataFolder))
                                 : QStringLiteral("no existe el fichero de trabajo %1").arg(names));
    const QString name = shownName(path);
    FileError failure;
    // Loads straight into the core's table, which is where checkDrawable(), the writers and
    // timetable() look for it afterwards.
    switch (loadWorkFile(files, path, core.timetable(), &failure)) {
    case WorkFileRead::Read:
        break;
    case WorkFileRead::Unreadable:
        return fail(
            Refused,
            QStringLiteral("no se puede leer %1: %2").arg(name, readProblem(path, failure)));
    case WorkFileRead::NoRecord:
    case WorkFileRead::BadCounts:
        return fail(Refused, QStringLiteral("%1 no es un fichero de trabajo válido").arg(name));
    }
    return Done;
}

WorkFileExporter::Outcome WorkFileExporter::addSheets(const ExportJob& job,
                                                      const std::string& input, TableWriter& writer,
                                                      int scale) {
    const std::vector<SheetTable>& tables = sheets.tablesOf(input).tables;
    for (std::size_t sheet = 0; sheet < tables.size(); ++sheet) {
        // A negative `job.sheet` takes all the sheets, otherwise it is an index from 0: of three
        // sheets, 1 adds just the second and -1 adds the three.
        if (job.sheet >= 0 && std::size_t(job.sheet) != sheet)
            continue;
        // Copied into the core, not moved: `sheets` keeps its table for any other job that names
        // the same input.
        core.timetable() = tables[sheet].table;
        const QString name = shownName(tables[sheet].name);
        const QString shown = QStringLiteral("la hoja «%1» de %2").arg(name, shownName(input));
        if (const Outcome drawable = checkDrawable(shown, scale); drawable != Done)
            return drawable;
        writer.nameNext(name);
        if (!writer.add(core, scale))
            return fail(Refused, QStringLiteral("no hay memoria para dibujar %1").arg(shown));
    }
    return Done;
}

// Also the printer's way in: it calls this for each input and then takes the table through
// timetable().
WorkFileExporter::Outcome WorkFileExporter::readDrawable(const std::string& workFile, int scale) {
    if (const Outcome outcome = read(workFile); outcome != Done)
        return outcome;
    return checkDrawable(shownName(workFile), scale);
}

WorkFileExporter::Outcome WorkFileExporter::checkDrawable(const QString& shown, int scale) {
    // The size is worked out from the table before anything is drawn, so one out of range is
    // refused with its measurements instead of failing in the writer.
    const ExportSize size = exportSize(core.timetable(), scale);
    if (size.drawable())
        return Done;
    return fail(Refused, QStringLiteral("no se puede dibujar %1: la tabla mediría %2 × %3 "
                                        "píxeles, y se admiten de 1 a %4 de lado")
                             .arg(shown)
                             .arg(size.width)
                             .arg(size.height)
                             .arg(MaxExportSide));
}

WorkFileExporter::Outcome WorkFileExporter::writeBytes(const std::string& output,
                                                       const QByteArray& bytes,
                                                       ReadOnlyTarget readOnly) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const FileError error =
        writeFileAtomically(files, output, {data, std::size_t(bytes.size())}, readOnly);
    if (error.ok())
        return Done;
    return fail(WriteFailed, cannotWrite(output, error));
}

QString WorkFileExporter::cannotWrite(const std::string& output, const FileError& error) {
    return QStringLiteral("no se pudo escribir %1: %2")
        .arg(shownName(output), writeProblem(output, error));
}

// Sets the text and gives the outcome back, so a caller can do both in its return statement.
// Success does not clear the text, so it has a meaning only beside an outcome other than Done.
WorkFileExporter::Outcome WorkFileExporter::fail(Outcome outcome, const QString& text) {
    message = text;
    return outcome;
}

} // namespace quelvara
