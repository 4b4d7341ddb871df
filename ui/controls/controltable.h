#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <span>

namespace quelvara {

enum class ControlKind {
    Label,         // static text, left-aligned, wrapping at word breaks
    CenteredLabel, // the same, centred
    Button,
    TextBox,      // one line, scrolls horizontally
    ListBox,      // one selection
    Image,        // ImageControl: bordered drawing control
    FontFamilies, // FontList
    Sizes,        // SizeList
    Check,        // check box ticking itself
    Group,        // frame with its caption centred at the top
    TextArea,     // several lines wrapping at the box's width, no scroll bars
    Option,       // option button
};

// One row of a dialog's control table. `points` 0 keeps the dialog's default font; otherwise
// the bold dialog face at that size.
struct ControlEntry {
    int id;
    ControlKind kind;
    QRect geometry;
    const char* text; // UTF-8
    int points;
};

// The font of an entry with `points` above 0; by default dialogFont.
using ControlFont = std::function<QFont(int points)>;

// Builds a control as a child of `parent`: objectName is its id in decimal. A push button takes
// Enter as a press (ButtonKeyFilter).
QWidget* buildControl(QWidget* parent, const ControlEntry& entry, const ControlFont& fontAt = {});
void buildControls(QWidget* parent, std::span<const ControlEntry> table);

inline QString controlName(int id) {
    return QString::number(id);
}

template <class T> T* findControl(const QWidget* dialog, int id) {
    return dialog->findChild<T*>(controlName(id));
}

} // namespace quelvara
