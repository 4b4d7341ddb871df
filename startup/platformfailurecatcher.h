#pragma once

#include <QString>
#include <QtGlobal>

namespace quelvara {

// Lives only around the application object's construction. Should no platform start, the
// toolkit's fatal message becomes the program's Spanish line on stderr and exit code 1, with
// the toolkit's English warnings before it left unsaid. When the platform starts, those
// warnings go on to the handler that was installed before. Probing the display ourselves
// would cost a connection on every start; this costs nothing until the toolkit fails.
class PlatformFailureCatcher {
public:
    explicit PlatformFailureCatcher(const QString& program);
    ~PlatformFailureCatcher();
    PlatformFailureCatcher(const PlatformFailureCatcher&) = delete;
    PlatformFailureCatcher& operator=(const PlatformFailureCatcher&) = delete;

private:
    QtMessageHandler previous;
};

} // namespace quelvara
