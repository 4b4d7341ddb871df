#include "ui/colorchooser/colorchooser.h"

#include "draw/colorconv.h"
#include "ui/controls/dialogrunner.h"

#include <QColorDialog>

namespace quelvara {

namespace {

constexpr ColorRef MidGrey = rgb(128, 128, 128);
constexpr QPoint OwnerOffset(30, 30);

void copyInto(const std::array<ColorRef, 16>& colors) {
    for (int i = 0; i < int(colors.size()); ++i) {
        QColorDialog::setCustomColor(i, QColor(toQRgb(colors[i])));
    }
}

void copyBack(std::array<ColorRef, 16>& colors) {
    for (int i = 0; i < int(colors.size()); ++i) {
        colors[i] = fromQRgb(QColorDialog::customColor(i).rgb());
    }
}

} // namespace

ColorChooser::ColorChooser() {
    customColors.fill(Black);
}

ColorRef ColorChooser::chooseColor(QWidget* owner) {
    // Qt keeps one set of custom colours for every colour dialog: ours replace it each time.
    copyInto(customColors);
    QColorDialog dialog(owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setCurrentColor(QColor(toQRgb(MidGrey)));
    if (owner) {
        dialog.move(owner->window()->frameGeometry().topLeft() + OwnerOffset);
    }
    const int result = runDialog(dialog);
    // A colour the user defined stays, even when the choice is cancelled.
    copyBack(customColors);
    if (result != QDialog::Accepted) {
        return -1;
    }
    return fromQRgb(dialog.selectedColor().rgb());
}

} // namespace quelvara
