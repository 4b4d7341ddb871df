#pragma once

class QWidget;

namespace quelvara {

// Which part of the primary screen a dialog is centred on.
enum class CentreOn { WorkArea, WholeScreen };

// Centres the window's client area (its frame is not known before it is shown).
void centreClientArea(QWidget& window, CentreOn area = CentreOn::WorkArea);

} // namespace quelvara
