#pragma once
// Pages 2 to 8 are built after the window is on the screen: the first paint
// waits only for page 1 and what lies around the pages.

#include <functional>
#include <vector>

class QMainWindow;
class QObject;
class QWidget;

namespace anketer {

class ErrorGuard;
class Questionnaire;

// The page, numbered from 0, whose contents the component at index (in
// component order) belongs to; -1 for a page itself and for everything
// outside the pages.
int pageHolding(int index);

// The building of the main window's components: page 1 and everything around
// the pages at once, the other pages in idle time (buildNextPage) or all at
// once when anything needs them: input to the window, a page change, a
// question for a component, a screen reader.
class DeferredPages {
public:
    // window and client: where the components go; components: one place per
    // component in component order, nullptr while not built. built is told
    // the components of each page built later, completed once every page is
    // there. Handlers run inside guard.
    DeferredPages(QMainWindow &window, QWidget &client, Questionnaire &questionnaire,
                  std::vector<QObject *> &components, ErrorGuard &guard,
                  std::function<void(const std::vector<int> &)> built,
                  std::function<void()> completed);

    // Builds page 1 and everything around the pages.
    void buildFirstPage();
    // Input to the window, or a screen reader, completes the window first.
    void completeBeforeInput();
    // Builds the next page not built yet, or when none is left, completes the
    // window; false once the window is complete.
    bool buildNextPage();
    // Builds the remaining pages one in each turn of the event loop, starting
    // once the window has been painted for the first time, and then completes.
    void buildInIdleTime();
    void completeBuilding();
    bool isComplete() const { return m_complete; }

private:
    // Builds the contents of the pages for which wanted(page) holds.
    void buildPages(const std::function<bool(int)> &wanted);
    void buildStep();

    QMainWindow &m_window;
    QWidget &m_client;
    Questionnaire &m_questionnaire;
    std::vector<QObject *> &m_components;
    ErrorGuard &m_guard;
    std::function<void(const std::vector<int> &)> m_built;
    std::function<void()> m_completed;
    std::vector<bool> m_pageBuilt;
    bool m_complete = false;
};

} // namespace anketer
