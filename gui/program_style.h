#pragma once
// The program's style: the desktop's own, except that the picture of the menu
// bar's overflow button is read only when the button is first drawn. The
// button shows only when the menu does not fit the window, which it does;
// reading its picture at start made Qt load every image format it knows.

#include <QProxyStyle>

namespace anketer {

class ProgramStyle final : public QProxyStyle {
    Q_OBJECT
public:
    ProgramStyle() = default;

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace anketer
