#pragma once

#include <QString>
#include <functional>

class QApplication;

namespace quelvara {

// What both programs do around their window: start the toolkit with the program name only,
// refusing plainly in Spanish where no platform can show a window, keep its settings private
// and let it speak Spanish.
// `desktopId` names its desktop entry, so desktops match the window to it. `runWindow` shows
// the window and runs the application; its result is the exit code.
int runGuiProgram(const QString& name, const QString& desktopId, char* programName,
                  const std::function<int(QApplication&)>& runWindow);

} // namespace quelvara
