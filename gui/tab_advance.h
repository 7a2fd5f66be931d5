#pragma once
// The Tab page advance: on the pages whose catalogue row sets tabAdvance, a
// Tab pressed in the last field (the last in the page's Tab order) carries
// the user on to the next page. The press moves the focus round to the page's
// first field, and the last field's exit arms the mark for one tick of the
// timer; the release then arrives in the first field, which finds the mark
// set and shows the next page. The advance ends the armed period.
//
// Only a Tab pressed and released with neither Shift, Ctrl nor Alt advances:
// the press decides, so a Shift+Tab whose Shift is let go before the Tab, or a
// Ctrl+Tab, never does. A Tab held down past the tick, or a Tab released in a
// first field without a last field left just before, only moves the focus.
//
// Keys typed into a first field while such a Tab is still down belong to the
// page its release shows: they are held and delivered, in order, to the
// field that has the focus once the page is decided (the release, the tick,
// or the window losing the keyboard).

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QFocusEvent;
class QKeyEvent;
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
    ~TabAdvance() override;

    // Watches the first and last field of every page with the advance, each
    // found by its component name; once the pages are built.
    void watch(const std::function<QWidget *(const char *)> &widgetNamed);

    QTimer &timer() const { return m_timer; }

    // A last field left: arms the mark and starts the timer.
    void arm();
    // The timer's tick: disarms.
    void disarm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leavesForAnotherControl(const QFocusEvent &event, const QObject *field) const;
    bool belongsToWindow(const QObject *object) const;
    void tabPressed(const QKeyEvent &key);
    // A Tab released at receiver, the control that has the focus.
    void tabReleased(const QObject *receiver, const QKeyEvent &key);
    // Whether a key arriving at receiver now waits for the Tab's release.
    bool holds(const QObject *receiver, const QKeyEvent &key) const;
    // Hands the keys held to the control that has the focus now.
    void deliverHeld();
    // Stops the timer and clears the mark.
    void endArmedPeriod();

    QWidget &m_window;
    QTimer &m_timer;
    Field &m_mark;
    ErrorGuard &m_guard;
    std::function<void()> m_nextPage;
    std::vector<QWidget *> m_lastFields;
    std::vector<QWidget *> m_firstFields;

    // The Tab that is down: pressed in this window and not released yet.
    bool m_tabDown = false;
    // Whether that press was a plain Tab, with neither Shift, Ctrl nor Alt.
    bool m_plainTab = false;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
    bool m_delivering = false;
};

} // namespace anketer
