#pragma once

#include <QGroupBox>

namespace anketer {

// A group box with its caption in its top border, showing its accelerator
// but taking no shortcut.
class GroupBox final : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace anketer
