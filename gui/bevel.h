#pragma once

#include <QWidget>

namespace anketer {

// A line etched along the top edge: the divider above the bottom bar.
class Bevel final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace anketer
