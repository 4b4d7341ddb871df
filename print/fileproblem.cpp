/*
 * Finds out why a file cannot be written by trying to open it for writing and turning the system's
 * error into a Spanish phrase. Every path returns some text, even when the open succeeds.
 */
#include "print/fileproblem.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quelvara {

namespace {

QString reasonOf(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("no existe la carpeta");
    case ENOTDIR:
        return QStringLiteral("una parte del camino no es una carpeta");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case EISDIR:
        return QStringLiteral("es una carpeta");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    default:
        return QStringLiteral("no se puede escribir el fichero");
    }
}

} // namespace

QString fileProblem(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral("no se ha dado ningún nombre de fichero");
    const QByteArray name = QFile::encodeName(path);
    // Asks the kernel again the way the toolkit opened it, without truncating what is there.
    bool created = true;
    // O_EXCL makes success proof that this call created the file, the one case in which it may be
    // unlinked below. A file already there gives EEXIST and is reopened without O_TRUNC, which
    // keeps its contents.
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    }
    // errno belongs to whichever open ran last, so for an existing file it is the second one's
    // reason.
    if (fd < 0)
        return reasonOf(errno);
    ::close(fd);
    if (created)
        ::unlink(name.constData());
    return QStringLiteral("no se puede escribir el fichero");
}

} // namespace quelvara
