#pragma once

#include <QProxyStyle>

namespace quelvara {

// A list without edit field opens below its field, as drop-down lists do, rather than over it
// with the current entry under the pointer (Fusion's way).
class DropDownStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace quelvara
