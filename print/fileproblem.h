#pragma once

#include <QString>

namespace quelvara {

// Why a file cannot be written at `path`, in Spanish: "no existe la carpeta", "permiso
// denegado". Leaves nothing behind when it could be written after all.
QString fileProblem(const QString& path);

} // namespace quelvara
