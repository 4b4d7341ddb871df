#pragma once

#include "files/fileerror.h"

#include <QString>
#include <string>

namespace quelvara {

// Why writing `output`, or reading `input`, failed with `error`, in the words of a command-line
// tool: the system's reason the file layer carried, in Spanish ("no queda espacio", "es una
// carpeta", "permiso denegado"). The disk is not looked at again.
QString writeProblem(const std::string& output, const FileError& error);
QString readProblem(const std::string& input, const FileError& error);

} // namespace quelvara
