#pragma once

#include <QSpinBox>

namespace anketer {

// A number box whose text may pass its range while it is typed; when it is
// left, a number past the range becomes the nearer bound and a text that is no
// whole number reads as 0. Letters cannot be typed. A step (Up, Down, the
// arrows, the wheel) starts from the number the box shows, its whole part,
// and lands within the range.
class SpinEdit final : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent);

    // Takes what has been typed as leaving the box would, the range corrected.
    void commitTyping();
    // Forgets what has been typed: the box shows its number again.
    void dropTyping();

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;
};

} // namespace anketer
