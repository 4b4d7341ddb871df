#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;
class QTranslator;

namespace quelvara {

inline constexpr const char* ApplicationName = "Quelvara";

// The one Spanish line naming `program` that says why no platform could show a window, read
// from the environment: no display named at all, or the display the platform tried (the X11
// display, or the Wayland socket when Wayland alone was chosen).
QString platformFailureMessage(const QString& program);
QString noGraphicalSessionMessage(const QString& program);
QString unreachableDisplayMessage(const QString& program, const QString& display);

// Points QSettings' user scope at a private folder so that nothing the toolkit stores (the
// colour dialog's custom colours) reaches the user's configuration. Keep the folder for the run.
std::unique_ptr<QTemporaryDir> redirectUserSettings();

// Loads the toolkit's Spanish catalogue into `translator` and installs it, so standard buttons
// and the colour dialog speak Spanish. False when the catalogue is missing.
bool installToolkitTranslation(QTranslator& translator);

} // namespace quelvara
