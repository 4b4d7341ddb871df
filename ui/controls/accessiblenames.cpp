/*
 * Walks the table and gives each control found by its id an accessible name; ids without a control
 * are skipped.
 */
#include "ui/controls/accessiblenames.h"

#include "ui/controls/controltable.h"

namespace quelvara {

void nameControls(QWidget& dialog, std::span<const ControlName> names) {
    for (const ControlName& entry : names) {
        if (QWidget* control = findControl<QWidget>(&dialog, entry.id))
            control->setAccessibleName(QString::fromUtf8(entry.name));
    }
}

} // namespace quelvara
