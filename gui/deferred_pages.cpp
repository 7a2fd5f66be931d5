#include "gui/deferred_pages.h"

#include "gui/accessibility.h"
#include "gui/field_binding.h"
#include "gui/first_paint.h"
#include "gui/keyboard.h"
#include "gui/main_window.h"
#include "gui/page_control.h"
#include "gui/tab_advance.h"
#include "gui/widget_factory.h"
#include "model/catalogue.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace anketer {

namespace {

std::vector<int> pagesHolding()
{
    const auto entries = catalogue();
    std::vector<int> pageOf(entries.size(), -1);
    std::vector<bool> isPage(entries.size(), false);
    int pages = 0;
    // A container comes before its contents in component order.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == ComponentKind::TabSheet) {
            isPage[i] = true;
            pageOf[i] = pages++;
        } else if (const int container = containerOf(int(i)); container >= 0) {
            pageOf[i] = pageOf[std::size_t(container)];
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (isPage[i])
            pageOf[i] = -1;
    return pageOf;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Completes the window before the first input reaches it, so that a key or
// a click finds every page, accelerator and Tab stop in place; and as soon as
// a screen reader starts, so that it finds every page's controls.
class CompleteBeforeInput final : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit CompleteBeforeInput(MainWindow &window) : QObject(&window), m_window(window)
    {
        // Installed after the window's key dispatch, so asked before it.
        qApp->installEventFilter(this);
        QAccessible::installActivationObserver(this);
    }
    ~CompleteBeforeInput() override
    {
        QAccessible::removeActivationObserver(this);
        qApp->removeEventFilter(this);
    }

    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            complete();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (isInput(event->type()) && !m_window.isComplete() && belongsToWindow(watched))
            complete();
        return false;
    }

private:
    // Called from Qt's event dispatch, which no exception may cross.
    void complete()
    {
        m_window.guarded([this] { m_window.completeBuilding(); });
    }

    bool belongsToWindow(const QObject *object) const
    {
        if (object == m_window.windowHandle())
            return true;
        const auto *widget = qobject_cast<const QWidget *>(object);
        return widget && widget->window() == &m_window;
    }

    MainWindow &m_window;
};

void buildStep(MainWindow &window)
{
    // A turn of the event loop, which no exception may cross.
    bool more = false;
    window.guarded([&] { more = window.buildNextPage(); });
    if (more)
        QTimer::singleShot(0, &window, [&window] { buildStep(window); });
}

} // namespace

int pageHolding(int index)
{
    static const std::vector<int> pages = pagesHolding();
    return index < 0 || std::size_t(index) >= pages.size() ? -1 : pages[std::size_t(index)];
}

void buildPagesInIdleTime(MainWindow &window)
{
    whenFirstPainted(window, [&window] { buildStep(window); });
}

void MainWindow::completeBeforeInput()
{
    if (QAccessible::isActive())
        completeBuilding();
    else
        new CompleteBeforeInput(*this);
}

void MainWindow::buildPages(const std::function<bool(int)> &wanted)
{
    std::vector<int> built;
    buildComponents(*this, *m_client, m_questionnaire, m_components, [&](int index) {
        const int page = pageHolding(index);
        if (page <= 0 || m_pageBuilt[std::size_t(page)] || !wanted(page))
            return false;
        built.push_back(index);
        return true;
    });
    for (std::size_t page = 0; page < m_pageBuilt.size(); ++page)
        if (wanted(int(page)))
            m_pageBuilt[page] = true;
    // A page is shown with its values as the model holds them now.
    m_binding->bindBuilt(built);
}

bool MainWindow::buildNextPage()
{
    if (m_complete)
        return false;
    for (std::size_t page = 0; page < m_pageBuilt.size(); ++page) {
        if (!m_pageBuilt[page]) {
            buildPages([page](int wanted) { return std::size_t(wanted) == page; });
            return true;
        }
    }
    completeBuilding();
    return false;
}

void MainWindow::completeBuilding()
{
    if (m_complete)
        return;
    // Set first: what follows asks for components, which must not start over.
    m_complete = true;
    buildPages([](int) { return true; });
    m_navigation->collectTabStops();
    describeForScreenReaders(*this);
    connectEntryLists();
    m_tabAdvance->watch([this](const char *name) { return builtComponent<QWidget>(name); });
    m_keys->collectAccelerators();
    // Later: completing may have been asked from inside its event filter.
    if (auto *watcher = findChild<CompleteBeforeInput *>(QString(), Qt::FindDirectChildrenOnly))
        watcher->deleteLater();
}

} // namespace anketer

#include "deferred_pages.moc"
