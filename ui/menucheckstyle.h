#pragma once

#include <QProxyStyle>

namespace quelvara {

// Menu items that can carry a check mark show only the mark itself, nothing while unchecked,
// as the editor's menus always looked.
class MenuCheckStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

} // namespace quelvara
