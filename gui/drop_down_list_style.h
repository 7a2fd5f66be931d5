#pragma once

#include <QProxyStyle>

namespace anketer {

// The look of a drop-down list: its items drop down below the box instead of
// over it.
class DropDownListStyle final : public QProxyStyle {
    Q_OBJECT
public:
    DropDownListStyle() = default;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};

} // namespace anketer
