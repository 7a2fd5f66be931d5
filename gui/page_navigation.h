#pragma once
// Pages and focus of the main window: the page step of Next and Back, the
// focus rule on a page change, and the Tab cycle through the page shown.

#include <QWidget>

#include <functional>
#include <unordered_map>
#include <vector>

namespace anketer {

class PageControl;

class PageNavigation {
public:
    // window: whose focus moves; pages: its pages; components: the window's
    // components in component order, nullptr where not built yet;
    // completeBuilding builds every page still missing.
    PageNavigation(QWidget &window, PageControl &pages, const std::vector<QObject *> &components,
                   std::function<void()> completeBuilding);

    // Collects the Tab stops of every page and group box built so far.
    void collectTabStops();
    // The Tab stops of a page or group box in Tab order, disabled ones included.
    const std::vector<QWidget *> &tabStops(const QWidget *container) const;
    // The first Tab stop of the page that can take the focus now, or nullptr.
    QWidget *firstField(int page) const;

    // Pages, numbered from 0.
    int activePageIndex() const;
    // Makes the page at index the active page. If the focus was on a control
    // of the page left, it moves to the new page's first field.
    void setActivePage(int index);
    // The page step of Next (forward) and Back: the next or previous page in a ring.
    void selectNextPage(bool forward);
    // Tab (next) and Shift+Tab: the Tab sequence of the page shown, in a
    // cycle; false when the page has no stop that can take the focus.
    bool moveFocus(bool next);

private:
    QWidget &m_window;
    PageControl &m_pages;
    const std::vector<QObject *> &m_components;
    std::function<void()> m_completeBuilding;
    std::unordered_map<const QWidget *, std::vector<QWidget *>> m_tabStops;
};

} // namespace anketer
