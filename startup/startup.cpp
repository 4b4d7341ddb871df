#include "startup/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>
#include <QtGlobal>
#include <algorithm>
#include <unistd.h>

namespace quelvara {

QString platformFailureMessage(const QString& program) {
    const QString display = qEnvironmentVariable("DISPLAY");
    QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty())
        return noGraphicalSessionMessage(program);
    if (wayland.isEmpty())
        wayland = QStringLiteral("wayland-0"); // the socket a Wayland client tries unnamed
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // "wayland;xcb" does not count as Wayland alone, so with DISPLAY=:0 the message names :0. With
    // plain "wayland" and no WAYLAND_DISPLAY it names wayland-0.
    const bool waylandOnly =
        platform.startsWith(QLatin1String("wayland")) && !platform.contains(QLatin1String("xcb"));
    // With both named, X11 is what the platform tries last.
    return unreachableDisplayMessage(program, waylandOnly || display.isEmpty() ? wayland : display);
}

QString noGraphicalSessionMessage(const QString& program) {
    return QStringLiteral("%1 necesita una sesión gráfica y no hay ninguna pantalla.").arg(program);
}

QString unreachableDisplayMessage(const QString& program, const QString& display) {
    return QStringLiteral("%1 no puede abrir la pantalla %2: no responde.").arg(program, display);
}

namespace {

// Under a device no folder can be made, whatever the user's rights.
constexpr char NoSettingsPlace[] = "/dev/null/quelvara-settings";

// The names of our programs' processes ("comm", at most 15 characters).
const QStringList& programNames() {
    static const QStringList names{QStringLiteral("Quelvara"), QStringLiteral("helpview")};
    return names;
}

// The temporary folder a process started with, as the toolkit picks it.
QString temporaryFolderOf(const QString& process) {
    QFile environ(QStringLiteral("/proc/%1/environ").arg(process));
    if (!environ.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& variable : environ.readAll().split('\0'))
        if (variable.startsWith("TMPDIR=") && variable.size() > 7)
            return QDir::cleanPath(QFile::decodeName(variable.mid(7)));
    return QStringLiteral("/tmp");
}

// Another of our programs whose settings folder, in an earlier version, went where ours would.
bool anotherProgramShares(const QString& temporaryFolder) {
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& process : processes) {
        if (process == self || !process.front().isDigit())
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(process));
        if (comm.open(QIODevice::ReadOnly) &&
            programNames().contains(QString::fromUtf8(comm.readAll().trimmed())) &&
            temporaryFolderOf(process) == temporaryFolder)
            return true;
    }
    return false;
}

// A folder an earlier version made for the settings, holding nothing but the toolkit's files.
bool isSettingsLeftover(const QFileInfo& folder) {
    static const QRegularExpression name(QStringLiteral("^(Quelvara|helpview)-[A-Za-z0-9]{6}$"));
    if (!folder.isDir() || folder.isSymLink() || folder.ownerId() != ::geteuid() ||
        !name.match(folder.fileName()).hasMatch())
        return false;
    const QStringList inside =
        QDir(folder.filePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return std::all_of(inside.begin(), inside.end(), [](const QString& entry) {
        return entry.startsWith(QLatin1String("QtProject"));
    });
}

} // namespace

void redirectUserSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(NoSettingsPlace));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromLatin1(NoSettingsPlace));
}

void removeSettingsLeftovers() {
    const QString temporaryFolder = QDir::cleanPath(QDir::tempPath());
    QFileInfoList leftovers = QDir(temporaryFolder).entryInfoList(QDir::Dirs | QDir::Hidden);
    leftovers.removeIf([](const QFileInfo& entry) { return !isSettingsLeftover(entry); });
    // A program still running may yet write into its folder; the next lone start removes it.
    if (leftovers.isEmpty() || anotherProgramShares(temporaryFolder))
        return;
    for (const QFileInfo& leftover : leftovers)
        QDir(leftover.filePath()).removeRecursively();
}

bool installToolkitTranslation(QTranslator& translator) {
    if (!translator.load(QStringLiteral("qtbase_es"), QStringLiteral(":/translations"))) {
        return false;
    }
    // The application keeps a pointer to the translator, not a copy, so the caller must keep it
    // alive while its texts are needed.
    return QCoreApplication::installTranslator(&translator);
}

} // namespace quelvara
