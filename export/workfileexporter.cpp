#include "export/workfileexporter.h"

#include "document/workfileio.h"
#include "draw/croppedexport.h"
#include "export/forkedjobs.h"
#include "export/outputformats.h"
#include "export/stagedoutputs.h"
#include "export/tablewriter.h"
#include "export/writeproblem.h"
#include "files/atomicfile.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <sys/stat.h>

namespace quelvara {

namespace {

// Past this many, more processes making files side by side gain little and cost memory.
constexpr int MaxWorkers = 8;

bool exists(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

} // namespace

WorkFileExporter::Outcome WorkFileExporter::run(const ExportOptions& options) {
    if (options.jobs.size() > 1)
        return runBatch(options);
    QByteArray bytes;
    if (const Outcome made = make(options.jobs.front(), options, bytes); made != Done)
        return made;
    return writeBytes(options.jobs.front().output, bytes);
}

// The first job in order that failed gives the outcome; a job that could not be made counts
// before any that could not be written, as when every file was made before any was written.
WorkFileExporter::Outcome WorkFileExporter::runBatch(const ExportOptions& options) {
    StagedOutputs staged;
    std::size_t madeWrong = SIZE_MAX, writtenWrong = SIZE_MAX;
    Outcome outcome = Done;
    QString why, writeWhy;
    const auto arrived = [&](std::size_t job, JobResult&& result) {
        if (result.outcome != Done) {
            if (job < madeWrong)
                madeWrong = job, outcome = Outcome(result.outcome), why = result.message;
            return;
        }
        if (madeWrong != SIZE_MAX || writtenWrong != SIZE_MAX)
            return; // nothing more is worth writing
        const auto* data = reinterpret_cast<const std::uint8_t*>(result.bytes.constData());
        const std::string& output = options.jobs[job].output;
        if (const FileError error = staged.stage(output, {data, std::size_t(result.bytes.size())});
            !error.ok())
            writtenWrong = job, writeWhy = cannotWrite(output, error);
    };
    const auto makeJob = [&](std::size_t index) {
        JobResult result;
        result.outcome = make(options.jobs[index], options, result.bytes);
        result.message = message;
        return result;
    };
    makeInChildren(options.jobs.size(), Workers{std::min(usableCores(), MaxWorkers)}, makeJob,
                   arrived);
    if (madeWrong != SIZE_MAX)
        return fail(outcome, why);
    if (writtenWrong != SIZE_MAX)
        return fail(WriteFailed, writeWhy);
    return commit(staged);
}

WorkFileExporter::Outcome WorkFileExporter::commit(StagedOutputs& staged) {
    std::string failed;
    std::vector<std::string> replaced;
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

WorkFileExporter::Outcome WorkFileExporter::make(const ExportJob& job, const ExportOptions& options,
                                                 QByteArray& bytes) {
    const std::unique_ptr<TableWriter> writer = options.format->writer(job.title);
    for (const std::string& input : job.inputs) {
        if (const Outcome drawable = readDrawable(input, options.scale); drawable != Done)
            return drawable;
        if (!writer->add(core, options.scale))
            return fail(Refused,
                        QStringLiteral("no hay memoria para dibujar %1").arg(shownName(input)));
    }
    bytes = writer->finish();
    return Done;
}

WorkFileExporter::Outcome WorkFileExporter::read(const std::string& workFile) {
    std::string path = workFile;
    const bool bare = workFile.find('/') == std::string::npos;
    if (bare && !exists(path) && !dataFolder.empty())
        path = dataFolder + workFile;
    if (!exists(path))
        return fail(
            Missing,
            bare && !dataFolder.empty()
                ? QStringLiteral("no existe el fichero de trabajo %1 ni en la "
                                 "carpeta actual ni en %2")
                      .arg(shownName(workFile), shownName(dataFolder))
                : QStringLiteral("no existe el fichero de trabajo %1").arg(shownName(workFile)));
    const QString name = shownName(path);
    switch (loadWorkFile(path, core.timetable())) {
    case WorkFileRead::Read:
        break;
    case WorkFileRead::Unreadable:
        return fail(Refused, QStringLiteral("no se puede leer %1").arg(name));
    case WorkFileRead::NoRecord:
    case WorkFileRead::BadCounts:
        return fail(Refused, QStringLiteral("%1 no es un fichero de trabajo válido").arg(name));
    }
    return Done;
}

WorkFileExporter::Outcome WorkFileExporter::readDrawable(const std::string& workFile, int scale) {
    if (const Outcome outcome = read(workFile); outcome != Done)
        return outcome;
    const ExportSize size = exportSize(core.timetable(), scale);
    if (size.drawable())
        return Done;
    return fail(Refused, QStringLiteral("no se puede dibujar %1: la tabla mediría %2 × %3 "
                                        "píxeles, y se admiten de 1 a %4 de lado")
                             .arg(shownName(workFile))
                             .arg(size.width)
                             .arg(size.height)
                             .arg(MaxExportSide));
}

WorkFileExporter::Outcome WorkFileExporter::writeBytes(const std::string& output,
                                                       const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const FileError error =
        writeFileAtomically(output, {data, std::size_t(bytes.size())}, ReadOnlyTarget::Refuse);
    if (error.ok())
        return Done;
    return fail(WriteFailed, cannotWrite(output, error));
}

QString WorkFileExporter::cannotWrite(const std::string& output, const FileError& error) {
    return QStringLiteral("no se pudo escribir %1: %2")
        .arg(shownName(output), writeProblem(output, error));
}

WorkFileExporter::Outcome WorkFileExporter::fail(Outcome outcome, const QString& text) {
    message = text;
    return outcome;
}

} // namespace quelvara
