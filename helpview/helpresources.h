#pragma once

#include <QString>

namespace quelvara {

// Path of an embedded image by its number (":/helpview/201.png" for page 1).
QString helpImagePath(int number);

} // namespace quelvara
