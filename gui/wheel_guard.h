#pragma once
// The mouse wheel changes a value only in the control that has the focus: a
// date box, a drop-down list or a number box under the pointer, but without
// the focus, lets the wheel pass without changing its value or taking the
// focus, so that scrolling over a page changes nothing nobody meant to change.

#include <QObject>

class QWidget;

namespace anketer {

class WheelGuard final : public QObject {
    Q_OBJECT
public:
    // Guards control: the wheel no longer gives it the focus, and turns it
    // only while it has the focus.
    static void guard(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QObject *parent) : QObject(parent) {}
};

} // namespace anketer
