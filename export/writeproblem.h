#pragma once

#include "files/fileerror.h"

#include <QString>
#include <string>

namespace quelvara {

// Why writing `output` failed with `error`, in the words of a command-line tool: "no existe la
// carpeta …", "permiso denegado", "no queda espacio". The file layer keeps only a class of the
// failure, so a refused open is looked into again here.
QString writeProblem(const std::string& output, const FileError& error);

} // namespace quelvara
