#include "gui/deferred_pages.h"

#include "gui/error_guard.h"
#include "gui/first_paint.h"
#include "gui/widget_factory.h"
#include "model/catalogue.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#include <algorithm>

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
        if (entries[i].kind == Kind::TabSheet) {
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
    CompleteBeforeInput(QWidget &window, DeferredPages &pages, ErrorGuard &guard)
        : QObject(&window), m_window(window), m_pages(pages), m_guard(guard)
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
        if (isInput(event->type()) && !m_pages.isComplete() && belongsToWindow(watched))
            complete();
        return false;
    }

private:
    // Called from Qt's event dispatch, which no exception may cross.
    void complete()
    {
        m_guard.run([this] { m_pages.completeBuilding(); });
    }

    bool belongsToWindow(const QObject *object) const
    {
        if (object == m_window.windowHandle())
            return true;
        const auto *widget = qobject_cast<const QWidget *>(object);
        return widget && widget->window() == &m_window;
    }

    QWidget &m_window;
    DeferredPages &m_pages;
    ErrorGuard &m_guard;
};

} // namespace

int pageHolding(int index)
{
    static const std::vector<int> pages = pagesHolding();
    return index < 0 || std::size_t(index) >= pages.size() ? -1 : pages[std::size_t(index)];
}

DeferredPages::DeferredPages(QMainWindow &window, QWidget &client, Questionnaire &questionnaire,
                             std::vector<QObject *> &components, ErrorGuard &guard,
                             std::function<void(const std::vector<int> &)> built,
                             std::function<void()> completed)
    : m_window(window), m_client(client), m_questionnaire(questionnaire), m_components(components),
      m_guard(guard), m_built(std::move(built)), m_completed(std::move(completed))
{
}

void DeferredPages::buildFirstPage()
{
    buildComponents(m_window, m_client, m_questionnaire, m_components,
                    [](int index) { return pageHolding(index) <= 0; });
    const auto entries = catalogue();
    const auto pages = std::count_if(entries.begin(), entries.end(), [](const auto &entry) {
        return entry.kind == Kind::TabSheet;
    });
    m_pageBuilt.assign(std::size_t(pages), false);
    if (!m_pageBuilt.empty())
        m_pageBuilt.front() = true;
}

void DeferredPages::buildInIdleTime()
{
    whenFirstPainted(m_window, [this] { buildStep(); });
}

void DeferredPages::buildStep()
{
    // A turn of the event loop, which no exception may cross.
    bool more = false;
    m_guard.run([&] { more = buildNextPage(); });
    if (more)
        QTimer::singleShot(0, &m_window, [this] { buildStep(); });
}

void DeferredPages::completeBeforeInput()
{
    if (QAccessible::isActive())
        completeBuilding();
    else
        new CompleteBeforeInput(m_window, *this, m_guard);
}

void DeferredPages::buildPages(const std::function<bool(int)> &wanted)
{
    std::vector<int> built;
    buildComponents(m_window, m_client, m_questionnaire, m_components, [&](int index) {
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
    m_built(built);
}

bool DeferredPages::buildNextPage()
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

void DeferredPages::completeBuilding()
{
    if (m_complete)
        return;
    // Set first: what follows asks for components, which must not start over.
    m_complete = true;
    buildPages([](int) { return true; });
    m_completed();
    // Later: completing may have been asked from inside its event filter.
    if (auto *watcher =
            m_window.findChild<CompleteBeforeInput *>(QString(), Qt::FindDirectChildrenOnly))
        watcher->deleteLater();
}

} // namespace anketer

#include "deferred_pages.moc"
