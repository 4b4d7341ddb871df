#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;
class QTranslator;

namespace quelvara {

inline constexpr const char* ApplicationName = "Quelvara";

// Why the toolkit could not show a window here, in one Spanish line naming `program`; empty when
// it can. Without a platform chosen (QT_QPA_PLATFORM) the toolkit would abort in English on a
// missing X11 display or one that does not answer, so the display named by DISPLAY is reached
// once first. A Wayland session is taken as it is. Always empty where the platform has a display
// of its own.
QString graphicalSessionProblem(const QString& program);
QString noGraphicalSessionMessage(const QString& program);
QString unreachableDisplayMessage(const QString& program, const QString& display);

// Points QSettings' user scope at a private folder so that nothing the toolkit stores (the
// colour dialog's custom colours) reaches the user's configuration. Keep the folder for the run.
std::unique_ptr<QTemporaryDir> redirectUserSettings();

// Loads the toolkit's Spanish catalogue into `translator` and installs it, so standard buttons
// and the colour dialog speak Spanish. False when the catalogue is missing.
bool installToolkitTranslation(QTranslator& translator);

} // namespace quelvara
