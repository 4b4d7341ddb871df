#pragma once

#include <QString>

class QWidget;

namespace quelvara {

inline constexpr const char* MessageTitle = "Programador";

// A box titled "Programador" without icon. Texts keep their "\r\n"; it shows them as line
// breaks.
void showMessage(QWidget* parent, const QString& text);
bool askYesNo(QWidget* parent, const QString& text); // true for "Sí"

} // namespace quelvara
