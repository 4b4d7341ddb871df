#include "startup/platformfailurecatcher.h"

#include "startup/startup.h"

#include <QList>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace quelvara {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// A message handler is a plain function: what it needs lives here while a catcher does.
QString catchingFor;
QList<HeldMessage> held;

void catchPlatformFailure(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", platformFailureMessage(catchingFor).toLocal8Bit().constData());
        // The toolkit would abort right after this handler; nothing of it is to be torn down.
        _exit(1);
    }
    held.append({type, QByteArray(context.category ? context.category : ""), text});
}

} // namespace

PlatformFailureCatcher::PlatformFailureCatcher(const QString& program) {
    catchingFor = program;
    held.clear();
    previous = qInstallMessageHandler(catchPlatformFailure);
}

PlatformFailureCatcher::~PlatformFailureCatcher() {
    qInstallMessageHandler(previous);
    const QList<HeldMessage> messages = std::exchange(held, {});
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace quelvara
