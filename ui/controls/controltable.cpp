/*
 * Turns table entries into child widgets of a dialog. The kind picks the widget class and its
 * fixed settings, then the id, geometry and font are applied the same way for all kinds. A whole
 * table can be built in one call, or a single entry with a font source of the caller's own.
 */
#include "ui/controls/controltable.h"

#include "ui/controls/buttonkeyfilter.h"
#include "ui/controls/dialogfont.h"
#include "ui/controls/fontlist.h"
#include "ui/controls/imagecontrol.h"
#include "ui/controls/sizelist.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quelvara {

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment horizontal) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// Text wraps at the widget's width and no scroll bars appear. Tab leaves the box instead of
// entering a tab character.
QPlainTextEdit* makeTextArea(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setTabChangesFocus(true);
    return box;
}

// The text goes to labels, buttons, line edits, check boxes, groups and options; lists, images and
// text areas start without it. A kind without a case would yield null, which buildControl does not
// check.
QWidget* makeControl(QWidget* parent, ControlKind kind, const QString& text) {
    switch (kind) {
    case ControlKind::Label:
        return makeLabel(parent, text, Qt::AlignLeft);
    case ControlKind::CenteredLabel:
        return makeLabel(parent, text, Qt::AlignHCenter);
    case ControlKind::Button: {
        auto* button = new QPushButton(text, parent);
        // Lets Enter press the focused button although autoDefault is off.
        ButtonKeyFilter::install(button);
        return button;
    }
    case ControlKind::TextBox:
        return new QLineEdit(text, parent);
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Wide items are clipped, as a plain list box does.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideNone);
        return list;
    }
    case ControlKind::Image:
        return new ImageControl(parent);
    case ControlKind::FontFamilies:
        return new FontList(parent);
    case ControlKind::Sizes:
        return new SizeList(parent);
    case ControlKind::Check:
        return new QCheckBox(text, parent);
    case ControlKind::Group: {
        auto* group = new QGroupBox(text, parent);
        group->setAlignment(Qt::AlignHCenter);
        return group;
    }
    case ControlKind::TextArea:
        return makeTextArea(parent);
    case ControlKind::Option:
        return new QRadioButton(text, parent);
    }
    return nullptr;
}

} // namespace

// With points above 0 the font comes from fontAt if one is given, otherwise from dialogFont; with
// 0 the control keeps the font it inherits. The parent owns the returned widget.
QWidget* buildControl(QWidget* parent, const ControlEntry& entry, const ControlFont& fontAt) {
    QWidget* control = makeControl(parent, entry.kind, QString::fromUtf8(entry.text));
    control->setObjectName(controlName(entry.id));
    control->setGeometry(entry.geometry);
    if (entry.points > 0) {
        control->setFont(fontAt ? fontAt(entry.points) : dialogFont(entry.points));
    }
    return control;
}

// Creation order sets Qt's default tab order and stacking, so a later entry lies above an earlier
// one it overlaps.
void buildControls(QWidget* parent, std::span<const ControlEntry> table) {
    for (const ControlEntry& entry : table) {
        buildControl(parent, entry);
    }
}

} // namespace quelvara
