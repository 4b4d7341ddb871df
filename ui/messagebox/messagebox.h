#pragma once

#include <QString>

class QWidget;

namespace quelvara {

inline constexpr const char* MessageTitle = "Programador";

// A box titled "Programador" without icon, above every window of the program and blocking
// only `owner`'s window. Texts keep their "\r\n"; it shows them as line breaks.
void showMessage(QWidget* owner, const QString& text);
bool askYesNo(QWidget* owner, const QString& text); // true for "Sí"
// For a question whose "Sí" destroys something: "No" is the default and focused button, and
// Enter and Escape answer it.
bool askBeforeDestroying(QWidget* owner, const QString& text);

} // namespace quelvara
