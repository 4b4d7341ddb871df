/*
 * Puts a file error into Spanish words for the command line. Cases where the path says more than
 * the error number, such as a missing folder, are answered first; the others go to a table
 * searched by number, and a number the table lacks is shown as it is.
 */
#include "export/writeproblem.h"

#include "export/exportoptions.h"

#include <cerrno>

namespace quelvara {

namespace {

struct Reason {
    // Either an errno value of the system or one of the program's own Errno codes, which share the
    // same field of FileError.
    int osError;
    const char* text;
};

// The reasons a command-line user can act on; the rest are told by their number.
constexpr Reason reasons[] = {
    {ENOSPC, "no queda espacio"},
#ifdef EDQUOT
    {EDQUOT, "se ha llenado la cuota de disco"},
#endif
    {EFBIG, "supera el tamaño máximo de fichero"},
    {EIO, "error de entrada/salida del disco"},
    {EBADF, "error de entrada/salida del disco"},
    {EACCES, "permiso denegado"},
    {EPERM, "operación no permitida (¿fichero inmutable o protegido?)"},
    {EROFS, "el disco es de solo lectura"},
    {EAGAIN, "el fichero está bloqueado por otro proceso"},
    {ETXTBSY, "el fichero está en uso"},
    {EBUSY, "el fichero está en uso"},
    {ENXIO, "el disco no está disponible"},
    {ENODEV, "el disco no está disponible"},
#ifdef ENOMEDIUM
    {ENOMEDIUM, "el disco no está disponible"},
#endif
    {EISDIR, "es una carpeta"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {ErrnoNotRegular, "no es un fichero normal"},
    {ErrnoWildcard, "un nombre de fichero no lleva * ni ?"},
    {ErrnoReadOnlyFile, "el fichero es de solo lectura"},
    {ErrnoTargetMoved, "otro fichero ocupó su nombre mientras se escribía"},
    {ErrnoTooLargeToDraw, "la tabla es demasiado grande"},
    {ENAMETOOLONG, "el nombre es demasiado largo"},
    {ELOOP, "demasiados enlaces simbólicos seguidos"},
    {EMFILE, "hay demasiados ficheros abiertos"},
    {ENFILE, "hay demasiados ficheros abiertos"},
    {ENOMEM, "no hay memoria"},
    {EEXIST, "no queda ningún nombre libre para el fichero temporal"},
    {EOPNOTSUPP, "el sistema de ficheros no lo admite"},
    {EINVAL, "el sistema de ficheros no lo admite"},
};

// "a.bmp" gives ".", "/a.bmp" gives "/" and "sal/a.bmp" gives "sal". The root needs its own case,
// as cutting at the slash would leave an empty name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

QString reason(const FileError& error) {
    for (const Reason& entry : reasons)
        if (entry.osError == error.osError)
            return QString::fromUtf8(entry.text);
    return QStringLiteral("error %1 del sistema").arg(error.osError);
}

} // namespace

QString writeProblem(const std::string& output, const FileError& error) {
    const QString folder = shownName(folderOf(output));
    // ENOENT is told apart by the step that met it: at Folder the folder itself is missing, at
    // Open it is there, so the step must be tested along with the number.
    if (error.step == FileStep::Folder && error.osError == ENOENT)
        return QStringLiteral("no existe la carpeta %1").arg(folder);
    // Answered here so the folder can be named; the table's own text for ENOTDIR is therefore
    // reached only from readProblem().
    if (error.osError == ENOTDIR)
        return QStringLiteral("%1 no es una carpeta").arg(folder);
    // The folder is there (/proc, a FUSE folder) but will not take a new file.
    if (error.step == FileStep::Open && error.osError == ENOENT)
        return QStringLiteral("la carpeta %1 no admite ficheros nuevos").arg(folder);
    return reason(error);
}

QString readProblem(const std::string& input, const FileError& error) {
    // In reading, the step is not looked at: ENOENT is told as the input itself not existing.
    if (error.osError == ENOENT)
        return QStringLiteral("no existe %1").arg(shownName(input));
    return reason(error);
}

} // namespace quelvara
