/*
 * Keeps, for each built page and group box, the widgets that Tab reaches in catalogue order, and
 * uses these lists to place the focus on a page change and on Tab. The lists are a snapshot:
 * collectTabStops fills them, and a container built afterwards has an empty list until it runs
 * again. Page changes go through setActivePage, which has the missing pages built before it looks
 * for a field to focus.
 */
#include "gui/page_navigation.h"

#include "gui/page_control.h"
#include "model/catalogue.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace anketer {

namespace {

bool isContainer(const CatalogueEntry &entry)
{
    return entry.kind == Kind::GroupBox || entry.kind == Kind::TabSheet;
}

} // namespace

PageNavigation::PageNavigation(QWidget &window, PageControl &pages,
                               const std::vector<QObject *> &components,
                               std::function<void()> completeBuilding)
    : m_window(window), m_pages(pages), m_components(components),
      m_completeBuilding(std::move(completeBuilding))
{
}

void PageNavigation::collectTabStops()
{
    const auto entries = catalogue();
    // Needed because emplace below leaves an existing key alone, so a container's old list would
    // otherwise survive.
    m_tabStops.clear();
    // A group box takes its place with its own fields in their order.
    const std::function<void(int, std::vector<QWidget *> &)> collect =
        [&](int container, std::vector<QWidget *> &stops) {
            // The catalogue index also selects the component, so both must keep the same order. A
            // component not built yet is null and is skipped.
            for (const int i : anketer::children(container)) {
                auto *widget = qobject_cast<QWidget *>(m_components[std::size_t(i)]);
                if (isContainer(entries[std::size_t(i)]))
                    collect(i, stops);
                else if (widget && (widget->focusPolicy() & Qt::TabFocus))
                    stops.push_back(widget);
            }
        };
    // A group box gets a list of its own here, and its fields also appear in the list of the page
    // around it.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!isContainer(entries[i]) || !m_components[i])
            continue;
        std::vector<QWidget *> stops;
        collect(int(i), stops);
        m_tabStops.emplace(qobject_cast<QWidget *>(m_components[i]), std::move(stops));
    }
}

const std::vector<QWidget *> &PageNavigation::tabStops(const QWidget *container) const
{
    // An unknown container yields a reference to this shared empty list, so callers can iterate
    // without a check.
    static const std::vector<QWidget *> none;
    const auto found = m_tabStops.find(container);
    return found == m_tabStops.end() ? none : found->second;
}

QWidget *PageNavigation::firstField(int page) const
{
    if (page < 0 || page >= m_pages.count())
        return nullptr;
    for (QWidget *stop : tabStops(m_pages.page(page)))
        if (stop->isEnabled())
            return stop;
    return nullptr;
}

int PageNavigation::activePageIndex() const
{
    return m_pages.currentIndex();
}

void PageNavigation::setActivePage(int index)
{
    if (index < 0 || index >= m_pages.count() || index == activePageIndex())
        return;
    // Every page is complete when first shown.
    m_completeBuilding();
    QWidget *left = m_pages.currentPage();
    QWidget *focus = m_window.focusWidget();
    // Worked out before the switch, because hiding the page that holds the focus would make Qt
    // move it.
    const bool focusWasOnPageLeft = left && focus && left->isAncestorOf(focus);
    m_pages.setCurrentIndex(index, [&] {
        if (!focusWasOnPageLeft)
            return;
        // The control left gets its exit event as the focus moves on.
        if (QWidget *first = firstField(index))
            first->setFocus(Qt::OtherFocusReason);
        else
            m_pages.setFocus(Qt::OtherFocusReason);
    });
}

void PageNavigation::selectNextPage(bool forward)
{
    const int count = m_pages.count();
    if (count == 0)
        return;
    // Adding count - 1 steps back without a negative operand to %: with 8 pages, Back from page 0
    // gives (0 + 7) % 8 = 7.
    setActivePage((activePageIndex() + (forward ? 1 : count - 1)) % count);
}

bool PageNavigation::moveFocus(bool next)
{
    // Only the page shown has Tab stops; a disabled one is passed over.
    QWidget *page = m_pages.currentPage();
    if (!page)
        return false;
    const std::vector<QWidget *> &stops = tabStops(page);
    const auto canTakeFocus = [this](const QWidget *stop) {
        return stop->isEnabled() && stop->isVisibleTo(&m_window);
    };
    // This check also guarantees that the loop below ends.
    if (std::none_of(stops.begin(), stops.end(), canTakeFocus))
        return false;
    const int count = int(stops.size());
    QWidget *focus = m_window.focusWidget();
    // The focus may sit on a child inside a stop, which counts as that stop.
    const auto current = std::find_if(stops.begin(), stops.end(), [focus](QWidget *stop) {
        return focus && (stop == focus || stop->isAncestorOf(focus));
    });
    // From outside the page the cycle enters it at its first or last stop.
    int index = current == stops.end() ? (next ? count - 1 : 0) : int(current - stops.begin());
    // The step comes before the test, so the start index is one short of the target: with 5 stops
    // and the focus elsewhere, Tab goes from 4 to 0 and Shift+Tab from 0 to 4.
    do
        index = (index + (next ? 1 : count - 1)) % count;
    while (!canTakeFocus(stops[std::size_t(index)]));
    stops[std::size_t(index)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace anketer
