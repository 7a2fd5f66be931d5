#include "gui/tab_advance.h"

#include "gui/error_guard.h"
#include "model/catalogue.h"
#include "model/field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace anketer {

namespace {

constexpr qint32 Armed = 1;
constexpr qint32 NotArmed = 0;

// A Tab released with Shift held means back: Shift+Tab comes as Backtab, or
// as Tab with Shift among the modifiers. It never advances the page.
bool isForwardTab(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier);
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
}

// Passes the focus losses of the last fields and the key releases in the
// first fields to the handlers; every event goes on to its field.
void TabAdvance::watch(const std::function<QWidget *(const char *)> &widgetNamed)
{
    const auto entries = catalogue();
    for (int page = 0; page < int(entries.size()); ++page) {
        const std::span<const int> fields = tabFieldsOf(page);
        if (!entries[size_t(page)].tabAdvance || fields.empty())
            continue;
        m_firstFields.push_back(widgetNamed(entries[size_t(fields.front())].name));
        m_lastFields.push_back(widgetNamed(entries[size_t(fields.back())].name));
        m_firstFields.back()->installEventFilter(this);
        m_lastFields.back()->installEventFilter(this);
    }
}

bool TabAdvance::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && isOneOf(m_lastFields, watched) &&
        leavesForAnotherControl(*static_cast<QFocusEvent *>(event), watched)) {
        m_guard.run([this] { arm(); });
    } else if (event->type() == QEvent::KeyRelease && isOneOf(m_firstFields, watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key held down repeats its press only; it is released once.
        if (!key->isAutoRepeat())
            m_guard.run([this, code = key->key(), modifiers = key->modifiers()] {
                keyReleasedInFirstField(code, modifiers);
            });
    }
    return false;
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
    m_timer.stop();
    m_mark.setTag(NotArmed);
}

void TabAdvance::keyReleasedInFirstField(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_mark.tag() != Armed || !isForwardTab(key, modifiers))
        return;
    // The mark stays set: until a last field is left again, every Tab
    // released in a first field advances at once.
    m_timer.stop();
    m_nextPage();
}

} // namespace anketer
