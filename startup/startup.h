#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;
class QTranslator;

namespace quelvara {

inline constexpr const char* ApplicationName = "Quelvara";

// False where the toolkit would abort for want of a display (no X11 or Wayland session and no
// platform chosen); always true where the platform has a display of its own.
bool hasGraphicalSession();
QString noGraphicalSessionMessage(const QString& program);

// Points QSettings' user scope at a private folder so that nothing the toolkit stores (the
// colour dialog's custom colours) reaches the user's configuration. Keep the folder for the run.
std::unique_ptr<QTemporaryDir> redirectUserSettings();

// Loads the toolkit's Spanish catalogue into `translator` and installs it, so standard buttons
// and the colour dialog speak Spanish. False when the catalogue is missing.
bool installToolkitTranslation(QTranslator& translator);

} // namespace quelvara
