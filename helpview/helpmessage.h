#pragma once

#include <QString>

class QWidget;

namespace quelvara {

inline constexpr const char* HelpMessageTitle = "Programador";

// An information box titled "Programador", without icon, with an OK button. The text keeps its
// "\r\n"; the box shows them as line breaks.
void showHelpMessage(QWidget* parent, const QString& text);

} // namespace quelvara
