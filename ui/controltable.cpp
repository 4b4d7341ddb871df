/*
 * Turns rows of a control table into child widgets: buildControls walks the rows, and buildControl
 * lets makeControl pick the widget class before it sets name, geometry and font. The parent owns
 * the results. Rows are built in table order, which Qt also takes as the initial Tab order.
 */
#include "ui/controltable.h"

#include "ui/dialogfont.h"
#include "ui/imagecontrol.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quelvara {

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment horizontal) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QWidget* makeControl(QWidget* parent, ControlKind kind, const QString& text) {
    switch (kind) {
    case ControlKind::Label:
        return makeLabel(parent, text, Qt::AlignLeft);
    case ControlKind::CenteredLabel:
        return makeLabel(parent, text, Qt::AlignHCenter);
    case ControlKind::Button:
        return new QPushButton(text, parent);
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
    }
    // Reached only by a kind without a case above. buildControl uses the result without a null
    // test, so a new ControlKind needs its case here before a table names it.
    return nullptr;
}

} // namespace

QWidget* buildControl(QWidget* parent, const ControlSpec& spec) {
    QWidget* control = makeControl(parent, spec.kind, QString::fromUtf8(spec.text));
    control->setObjectName(controlName(spec.id));
    control->setGeometry(spec.geometry);
    // Zero points keeps the font inherited from the parent.
    if (spec.points > 0) {
        control->setFont(dialogFont(spec.points));
    }
    return control;
}

void buildControls(QWidget* parent, std::span<const ControlSpec> table) {
    for (const ControlSpec& spec : table) {
        buildControl(parent, spec);
    }
}

} // namespace quelvara
