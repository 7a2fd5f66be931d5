#include "gui/tab_advance.h"

#include "gui/error_guard.h"
#include "model/catalogue.h"
#include "model/field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace anketer {

namespace {

constexpr qint32 Armed = 1;
constexpr qint32 NotArmed = 0;

constexpr Qt::KeyboardModifiers ChangingModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool isTab(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool isPlainTab(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Tab && !(key.modifiers() & ChangingModifiers);
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool isOneOf(const std::vector<QWidget *> &fields, const QObject *object)
{
    return std::find(fields.begin(), fields.end(), object) != fields.end();
}

} // namespace

TabAdvance::TabAdvance(QWidget &window, QTimer &timer, Field &mark, ErrorGuard &guard,
                       std::function<void()> nextPage)
    : QObject(&window), m_window(window), m_timer(timer), m_mark(mark), m_guard(guard),
      m_nextPage(std::move(nextPage))
{
    connect(&m_timer, &QTimer::timeout, this, [this] { m_guard.run([this] { disarm(); }); });
    // Every key of the window is seen, where the focus is when it arrives:
    // the Tab's press in a last field and its release in a first one.
    qApp->installEventFilter(this);
}

TabAdvance::~TabAdvance()
{
    qApp->removeEventFilter(this);
}

// Notes the first and last fields; their focus losses and keys come through
// the application's filter.
void TabAdvance::watch(const std::function<QWidget *(const char *)> &widgetNamed)
{
    const auto entries = catalogue();
    for (int page = 0; page < int(entries.size()); ++page) {
        const std::span<const int> fields = tabFieldsOf(page);
        if (!entries[size_t(page)].tabAdvance || fields.empty())
            continue;
        m_firstFields.push_back(widgetNamed(entries[size_t(fields.front())].name));
        m_lastFields.push_back(widgetNamed(entries[size_t(fields.back())].name));
    }
}

bool TabAdvance::belongsToWindow(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->window() == &m_window;
}

bool TabAdvance::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        if (isOneOf(m_lastFields, watched) &&
            leavesForAnotherControl(*static_cast<QFocusEvent *>(event), watched))
            m_guard.run([this] { arm(); });
        return false;
    case QEvent::WindowDeactivate:
        // The release will go to another window: the Tab is no longer down
        // here, and what was held goes where the focus is.
        if (watched == &m_window) {
            m_tabDown = false;
            m_guard.run([this] { deliverHeld(); });
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    // A key event reaches the filter once for the control it is sent to and
    // again for each container it is passed on to; only the first counts.
    const QWidget *focus = QApplication::focusWidget();
    if (m_delivering || !belongsToWindow(watched) || watched != (focus ? focus : &m_window))
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    if (isTab(key.key())) {
        if (event->type() == QEvent::KeyPress)
            tabPressed(key);
        else if (!key.isAutoRepeat()) // a held key repeats its press only
            m_guard.run([this, watched, &key] { tabReleased(watched, key); });
        return false;
    }
    if (!holds(watched, key))
        return false;
    m_held.emplace_back(key.clone());
    return true;
}

void TabAdvance::tabPressed(const QKeyEvent &key)
{
    // A press repeated by a held key is the same Tab.
    if (key.isAutoRepeat() && m_tabDown)
        return;
    m_tabDown = true;
    m_plainTab = isPlainTab(key);
}

void TabAdvance::tabReleased(const QObject *receiver, const QKeyEvent &key)
{
    const bool advances = m_tabDown && m_plainTab && isPlainTab(key) && m_mark.tag() == Armed &&
                          isOneOf(m_firstFields, receiver);
    m_tabDown = false;
    if (advances) {
        endArmedPeriod();
        m_nextPage();
    }
    deliverHeld();
}

bool TabAdvance::holds(const QObject *receiver, const QKeyEvent &key) const
{
    // Shift, Ctrl and Alt themselves go on: they change how the Tab is
    // released. A key with Ctrl or Alt is a command, not typing.
    return m_tabDown && m_plainTab && m_mark.tag() == Armed && isOneOf(m_firstFields, receiver) &&
           !isModifierKey(key.key()) &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void TabAdvance::deliverHeld()
{
    if (m_held.empty())
        return;
    std::vector<std::unique_ptr<QKeyEvent>> held = std::exchange(m_held, {});
    QPointer<QWidget> target = QApplication::focusWidget();
    if (!target || target->window() != &m_window)
        return;
    m_delivering = true;
    for (const std::unique_ptr<QKeyEvent> &key : held) {
        if (!target)
            break;
        QCoreApplication::sendEvent(target, key.get());
    }
    m_delivering = false;
}

// The exit: the focus goes to another control of this window. A drop-down
// list opening, another window becoming active or the menu bar taking the
// keys is no exit; the field has the focus again when they are done.
bool TabAdvance::leavesForAnotherControl(const QFocusEvent &event, const QObject *field) const
{
    const Qt::FocusReason reason = event.reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return false;
    const QWidget *now = QApplication::focusWidget();
    return now && now != field && now->window() == &m_window;
}

void TabAdvance::arm()
{
    m_mark.setTag(Armed);
    // A running timer keeps running: the armed period is not lengthened.
    if (!m_timer.isActive())
        m_timer.start();
}

void TabAdvance::disarm()
{
    endArmedPeriod();
    // The page stays: what was held back goes to the first field.
    deliverHeld();
}

void TabAdvance::endArmedPeriod()
{
    m_timer.stop();
    m_mark.setTag(NotArmed);
}

} // namespace anketer
