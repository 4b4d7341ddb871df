/*
 * Turns an error from the file layer into Spanish text that names the cause more closely than its
 * number does. writeProblem() picks the words from the number, and for ErrBadFileName and
 * ErrPermissionDenied it looks at the disk again, so the answer reflects the state after the
 * failure.
 */
#include "export/writeproblem.h"

#include "export/exportoptions.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quelvara {

namespace {

// For "a/b.bmp" this gives "a", for "b.bmp" it gives "." and for "/b.bmp" it gives "/", where
// cutting at the slash would leave an empty name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool readOnlyDisk(const std::string& folder) {
    struct statvfs disk {};
    return ::statvfs(folder.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0;
}

// A refused open: the folder, the name or the rights.
QString refusedOpen(const std::string& output) {
    const std::string folder = folderOf(output);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return errno == ENOTDIR
                   ? QStringLiteral("una parte de %1 no es una carpeta").arg(shownName(folder))
                   : QStringLiteral("no existe la carpeta %1").arg(shownName(folder));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 no es una carpeta").arg(shownName(folder));
    if (output.find_first_of("*?") != std::string::npos)
        return QStringLiteral("un nombre de fichero no lleva * ni ?");
    // A missing output is normal here, so a failed stat moves on to the disk and the rights.
    if (::stat(output.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? QStringLiteral("es una carpeta")
                                       : QStringLiteral("no es un fichero normal");
    if (readOnlyDisk(folder))
        return QStringLiteral("el disco es de solo lectura");
    // Creating a file takes both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return QStringLiteral("permiso denegado");
    return QStringLiteral("no se puede crear el fichero");
}

} // namespace

QString writeProblem(const std::string& output, const FileError& error) {
    switch (error.number) {
    case ErrBadFileName:
        return refusedOpen(output);
    case ErrDiskFull:
        return QStringLiteral("no queda espacio");
    case ErrPermissionDenied:
        // EROFS, EACCES and a read-only target all arrive as this one number, so the disk is asked
        // again to tell the first apart.
        return readOnlyDisk(folderOf(output)) ? QStringLiteral("el disco es de solo lectura")
                                              : QStringLiteral("permiso denegado");
    case ErrDiskNotReady:
        return QStringLiteral("el disco no está disponible");
    case ErrDeviceIo:
    case ErrDiskMedia:
        return QStringLiteral("error de entrada/salida del disco");
    default:
        return QStringLiteral("error al escribir");
    }
}

} // namespace quelvara
