#pragma once

#include <QString>

class QTranslator;

namespace quelvara {

inline constexpr const char* ApplicationName = "Quelvara";

// The one Spanish line naming `program` that says why no platform could show a window, read
// from the environment: no display named at all, or the display the platform tried (the X11
// display, or the Wayland socket when Wayland alone was chosen).
QString platformFailureMessage(const QString& program);
QString noGraphicalSessionMessage(const QString& program);
QString unreachableDisplayMessage(const QString& program, const QString& display);

// Points QSettings' user scope at a place where nothing can be stored, so that nothing the
// toolkit keeps (the colour dialog's custom colours, which the editor keeps itself) reaches the
// user's configuration, and nothing is left behind however the program ends.
void redirectUserSettings();
// Removes the settings folders that earlier versions left in the temporary folder, unless one
// of the programs is running and may still be using its own.
void removeSettingsLeftovers();

// Loads the toolkit's Spanish catalogue into `translator` and installs it, so standard buttons
// and the colour dialog speak Spanish. False when the catalogue is missing.
bool installToolkitTranslation(QTranslator& translator);

} // namespace quelvara
