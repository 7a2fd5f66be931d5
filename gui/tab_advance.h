#pragma once
// The Tab page advance: on the pages whose catalogue row sets tabAdvance, a
// Tab pressed in the last field (the last in the page's Tab order) carries
// the user on to the next page. The press moves the focus round to the page's
// first field, and the last field's exit arms the mark for one tick of the
// timer; the release then arrives in the first field, which finds the mark
// set and shows the next page. A Tab held down past the tick, or a Tab
// released in a first field without a last field left just before, only
// moves the focus; so does a Tab released with Shift held.

#include <QObject>

#include <functional>
#include <vector>

class QFocusEvent;
class QTimer;
class QWidget;

namespace anketer {

class ErrorGuard;
class Field;

class TabAdvance final : public QObject {
public:
    // window: the window whose fields are watched; timer: Timer1, its one
    // tick the armed period; mark: the field whose tag is the mark (Timer1's);
    // nextPage shows the next page. Handlers run inside guard.
    TabAdvance(QWidget &window, QTimer &timer, Field &mark, ErrorGuard &guard,
               std::function<void()> nextPage);

    // Watches the first and last field of every page with the advance, each
    // found by its component name; once the pages are built.
    void watch(const std::function<QWidget *(const char *)> &widgetNamed);

    QTimer &timer() const { return m_timer; }

    // A last field left: arms the mark and starts the timer.
    void arm();
    // The timer's tick: disarms.
    void disarm();
    // A key released in a first field; key is a Qt key code. A Tab released
    // with Shift held goes back and never advances.
    void keyReleasedInFirstField(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leavesForAnotherControl(const QFocusEvent &event, const QObject *field) const;

    QWidget &m_window;
    QTimer &m_timer;
    Field &m_mark;
    ErrorGuard &m_guard;
    std::function<void()> m_nextPage;
    std::vector<QWidget *> m_lastFields;
    std::vector<QWidget *> m_firstFields;
};

} // namespace anketer
