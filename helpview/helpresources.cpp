#include "helpview/helpresources.h"

namespace quelvara {

QString helpImagePath(int number) {
    return QStringLiteral(":/helpview/%1.png").arg(number);
}

} // namespace quelvara
