#pragma once
// The window's key dispatch, ahead of the focused control. A key press is
// looked up first among the menu's shortcuts, then among the actions'
// shortcuts, then as the page control's Ctrl+Tab; an Alt+letter press is
// offered to the bottom bar's label, the page tabs, the labels, group
// captions and check boxes of the page shown, and last the menu bar. A key
// that one of them takes runs its command and goes no further; an Alt+letter
// that none of them marks goes no further either, and sounds the bell.

#include <QChar>
#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QMainWindow;

namespace anketer {

class ErrorGuard;
class PageControl;
class PageNavigation;
class Questionnaire;

class KeyDispatcher final : public QObject {
    Q_OBJECT
public:
    // Dispatches the keys of window, whose pages, page navigation, components
    // in component order and questionnaire it is given; commands run inside
    // guard. Everything given must outlive the dispatcher.
    KeyDispatcher(QMainWindow &window, PageControl &pages, PageNavigation &navigation,
                  const std::vector<QObject *> &components, Questionnaire &questionnaire,
                  ErrorGuard &guard);
    ~KeyDispatcher() override;

    // The command a key press runs, or an empty function for a key left to the
    // focused control.
    std::function<void()> commandFor(const QKeyEvent &event) const;

    // Reads the shortcuts and accelerators of every component; the window
    // calls it once all its components are built.
    void collectAccelerators();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What an accelerator letter reaches.
    struct Accelerator {
        enum class Kind { FocusField, ShowPage, FocusGroup, ToggleCheckBox, OpenMenu };
        QChar letter;
        Kind kind;
        QObject *target; // the field, group box, check box or menu; nothing for a page
        int page = -1;
    };

    std::function<void()> shortcutCommand(const QKeyEvent &event) const;
    std::function<void()> acceleratorCommand(QChar letter) const;
    std::function<void()> take(const Accelerator &accelerator) const;
    bool belongsToWindow(const QObject *object) const;
    // The component named name; nullptr for none.
    QObject *component(const char *name) const;

    QMainWindow &m_window;
    PageControl &m_pages;
    PageNavigation &m_navigation;
    const std::vector<QObject *> &m_components;
    Questionnaire &m_questionnaire;
    ErrorGuard &m_guard;
    std::vector<QAction *> m_shortcuts; // the menu items', then the actions'
    std::vector<Accelerator> m_bottomBar;
    std::vector<Accelerator> m_tabs;
    std::vector<std::vector<Accelerator>> m_pageItems;
    std::vector<Accelerator> m_menuBar;

    // A press taken when Qt asked whether the window overrides it runs, and
    // goes no further, when the press itself arrives. Qt asks again when a
    // press comes back posted, as the accessibility bridge hands in every key
    // it held back for a screen reader; acting on the question would run the
    // command twice.
    std::function<void()> m_pending;
    int m_pendingKey = 0;
    int m_pendingModifiers = 0;
};

} // namespace anketer
