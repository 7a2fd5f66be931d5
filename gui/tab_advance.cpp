// The Tab page advance: on the pages whose catalogue row sets tabAdvance, a
// Tab pressed in the last field (the last in the page's Tab order) carries
// the user on to the next page. The press moves the focus round to the page's
// first field, and the last field's exit arms the mark for one tick of Timer1;
// the release then arrives in the first field, which finds the mark set and
// shows the next page. A Tab held down past the tick, or a Tab released in a
// first field without a last field left just before, only moves the focus.

#include "gui/main_window.h"

#include "model/catalogue.h"
#include "model/component_name.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace anketer {

namespace {

constexpr qint32 Armed = 1;
constexpr qint32 NotArmed = 0;

// Shift+Tab comes as Backtab; it is the same key.
bool isTabKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Passes the focus losses of the last fields and the key releases in the
// first fields to the window's handlers; every event goes on to its field.
class TabAdvanceWatcher final : public QObject {
public:
    explicit TabAdvanceWatcher(MainWindow &window) : QObject(&window), m_window(window)
    {
        const auto entries = catalogue();
        for (int page = 0; page < int(entries.size()); ++page) {
            const std::span<const int> fields = tabFieldsOf(page);
            if (!entries[size_t(page)].tabAdvance || fields.empty())
                continue;
            m_firstFields.push_back(
                window.component<QWidget>(entries[size_t(fields.front())].name));
            m_lastFields.push_back(window.component<QWidget>(entries[size_t(fields.back())].name));
            m_firstFields.back()->installEventFilter(this);
            m_lastFields.back()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && isOneOf(m_lastFields, watched) &&
            leavesForAnotherControl(*static_cast<QFocusEvent *>(event), watched)) {
            m_window.guarded([this, watched] { m_window.armTabAdvance(watched); });
        } else if (event->type() == QEvent::KeyRelease && isOneOf(m_firstFields, watched)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A key held down repeats its press only; it is released once.
            if (!key->isAutoRepeat())
                m_window.guarded([this, watched, code = key->key(), shift = key->modifiers()] {
                    m_window.tabReleasedInFirstField(watched, code, shift);
                });
        }
        return false;
    }

private:
    static bool isOneOf(const std::vector<QWidget *> &fields, const QObject *object)
    {
        return std::find(fields.begin(), fields.end(), object) != fields.end();
    }

    // The exit: the focus goes to another control of this window. A drop-down
    // list opening, another window becoming active or the menu bar taking the
    // keys is no exit; the field has the focus again when they are done.
    bool leavesForAnotherControl(const QFocusEvent &event, const QObject *field) const
    {
        const Qt::FocusReason reason = event.reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
            reason == Qt::MenuBarFocusReason)
            return false;
        const QWidget *now = QApplication::focusWidget();
        return now && now != field && now->window() == &m_window;
    }

    MainWindow &m_window;
    std::vector<QWidget *> m_lastFields;
    std::vector<QWidget *> m_firstFields;
};

} // namespace

void MainWindow::connectTabAdvance()
{
    connect(&tabAdvanceTimer(), &QTimer::timeout, this,
            [this] { guarded([this] { disarmTabAdvance(&tabAdvanceTimer()); }); });
    new TabAdvanceWatcher(*this);
}

QTimer &MainWindow::tabAdvanceTimer() const
{
    return *builtComponent<QTimer>("Timer1"_component);
}

void MainWindow::armTabAdvance(QObject *)
{
    m_questionnaire.field("Timer1"_component).setTag(Armed);
    // A running timer keeps running: the armed period is not lengthened.
    if (!tabAdvanceTimer().isActive())
        tabAdvanceTimer().start();
}

void MainWindow::disarmTabAdvance(QObject *)
{
    tabAdvanceTimer().stop();
    m_questionnaire.field("Timer1"_component).setTag(NotArmed);
}

void MainWindow::tabReleasedInFirstField(QObject *sender, int key, Qt::KeyboardModifiers)
{
    if (m_questionnaire.field("Timer1"_component).tag() != Armed || !isTabKey(key))
        return;
    // The mark stays set: until a last field is left again, every Tab
    // released in a first field advances at once.
    tabAdvanceTimer().stop();
    showNextPage(sender);
}

} // namespace anketer
