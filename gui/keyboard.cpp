/*
 * Turns key presses aimed at the main window into commands by filtering the whole application's
 * events. collectAccelerators fills one table for each place a letter can act, so it has to run
 * before accelerators or menu shortcuts work. A press then takes two steps: ShortcutOverride looks
 * up a command and parks it in m_pending, and the matching KeyPress runs it. The lookup functions
 * return closures and change nothing themselves, so asking what a key would do has no effect.
 */
#include "gui/keyboard.h"

#include "gui/caption_label.h"
#include "gui/error_guard.h"
#include "gui/group_box.h"
#include "gui/labeled_edit.h"
#include "gui/page_control.h"
#include "gui/page_navigation.h"
#include "model/catalogue.h"
#include "model/questionnaire.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include <string_view>

namespace anketer {

namespace {

// Visibility is tested relative to the window, so a field on a hidden page is refused while one on
// the shown page passes even if the window itself is not on screen. A null widget is refused too,
// which lets callers pass the result of a failed cast or lookup.
bool canTakeFocus(const QWidget *widget, const QWidget *window)
{
    return widget && widget->isEnabled() && widget->isVisibleTo(window);
}

// The letter of an Alt press: the key's character, or the text's.
QChar letterOf(const QKeyEvent &event)
{
    const int key = event.key();
    // The upper bound keeps special keys out: Qt::Key_F1 is 0x01000030, and cut to 16 bits it
    // would read as the digit 0, making Alt+F1 act as Alt+0.
    if (key > 0 && key < 0x10000 && QChar(char16_t(key)).isLetterOrNumber())
        return QChar(char16_t(key)).toUpper();
    if (!event.text().isEmpty())
        return event.text().at(0).toUpper();
    return {};
}

// The keypad flag is dropped because shortcuts are compared exactly; with it, Ctrl and a keypad
// digit would not match a shortcut set as Ctrl and that digit.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent &event)
{
    return event.modifiers() & ~Qt::KeypadModifier;
}

} // namespace

KeyDispatcher::KeyDispatcher(QMainWindow &window, PageControl &pages, PageNavigation &navigation,
                             const std::vector<QObject *> &components, Questionnaire &questionnaire,
                             ErrorGuard &guard)
    : m_window(window), m_pages(pages), m_navigation(navigation), m_components(components),
      m_questionnaire(questionnaire), m_guard(guard)
{
    // Installed on the application, not the window, because key events are delivered to whichever
    // control has the focus.
    qApp->installEventFilter(this);
}

KeyDispatcher::~KeyDispatcher()
{
    qApp->removeEventFilter(this);
}

QObject *KeyDispatcher::component(const char *name) const
{
    // An unknown name gives a negative index. The null target this leads to makes take pass the
    // letter on to the next candidate.
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_components[std::size_t(index)];
}

void KeyDispatcher::collectAccelerators()
{
    using Kind = Accelerator::Kind;
    const auto entries = catalogue();
    const PageControl &pages = m_pages;
    // Emptied first, so that a repeated call rebuilds the tables and does not double their
    // entries.
    m_shortcuts.clear();
    m_bottomBar.clear();
    m_tabs.clear();
    m_menuBar.clear();
    m_pageItems.assign(std::size_t(pages.count()), {});

    // The page number each component lies on; -1 off the pages.
    std::vector<int> pageOf(entries.size(), -1);
    // The catalogue and m_components run in parallel: index i means the same component in both.
    // The namespace is spelled out because the local vector hides the function of the same name.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (const int page = anketer::pageOf(int(i)); page >= 0)
            pageOf[i] = pages.indexOf(qobject_cast<QWidget *>(m_components[size_t(page)]));

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry &entry = entries[i];
        QObject *object = m_components[i];
        const anketer::Kind kind = entry.kind;
        // The menu items come before the actions in component order, as in the dispatch.
        if (entry.shortcut)
            if (auto *action = qobject_cast<QAction *>(object))
                m_shortcuts.push_back(action);
        // Read after the shortcut is stored, since an item with a shortcut but no marked letter
        // leaves the loop here.
        const QChar letter = acceleratorOf(QString::fromUtf8(entry.text ? entry.text : ""));
        if (letter.isNull())
            continue;
        if (kind == anketer::Kind::TabSheet) {
            m_tabs.push_back(
                {letter, Kind::ShowPage, nullptr, pages.indexOf(qobject_cast<QWidget *>(object))});
        } else if (const int parent = containerOf(int(i));
                   kind == anketer::Kind::MenuItem && parent >= 0 &&
                   entries[size_t(parent)].kind == anketer::Kind::MainMenu) {
            m_menuBar.push_back({letter, Kind::OpenMenu, object});
        } else if (pageOf[i] < 0) {
            if (kind == anketer::Kind::Label && entry.focusTarget)
                m_bottomBar.push_back({letter, Kind::FocusField, component(entry.focusTarget)});
        } else {
            std::vector<Accelerator> &items = m_pageItems[std::size_t(pageOf[i])];
            if (kind == anketer::Kind::Label && entry.focusTarget)
                items.push_back({letter, Kind::FocusField, component(entry.focusTarget)});
            else if (kind == anketer::Kind::LabeledEdit)
                items.push_back({letter, Kind::FocusField, object});
            else if (kind == anketer::Kind::GroupBox)
                items.push_back({letter, Kind::FocusGroup, object});
            else if (kind == anketer::Kind::CheckBox)
                items.push_back({letter, Kind::ToggleCheckBox, object});
        }
    }
}

std::function<void()> KeyDispatcher::commandFor(const QKeyEvent &event) const
{
    if (auto command = shortcutCommand(event))
        return command;
    // Shift is ignored for accelerators, so Alt+Shift+letter acts as Alt+letter. Ctrl+Alt+letter
    // does not match and stays with the focused control.
    const Qt::KeyboardModifiers modifiers = modifiersOf(event) & ~Qt::ShiftModifier;
    if (modifiers == Qt::AltModifier) {
        const QChar letter = letterOf(event);
        if (!letter.isNull())
            return acceleratorCommand(letter);
    }
    return {};
}

std::function<void()> KeyDispatcher::shortcutCommand(const QKeyEvent &event) const
{
    // Shift counts here, unlike for accelerators: Ctrl+Shift+S does not trigger an action set to
    // Ctrl+S.
    const QKeySequence pressed(QKeyCombination(modifiersOf(event), Qt::Key(event.key())));
    // A disabled action does not claim its key; the search goes on to later actions and then to
    // the accelerators. The shortcut is read from the action at each press, so a changed one takes
    // effect at once.
    for (QAction *action : m_shortcuts)
        if (action->isEnabled() && action->shortcut() == pressed)
            return [action] { action->trigger(); };
    // The page control's own page step, while the focus is on one of its pages.
    const Qt::KeyboardModifiers modifiers = modifiersOf(event);
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    QWidget *focus = m_window.focusWidget();
    if (tab && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier) &&
        focus && m_pages.isAncestorOf(focus)) {
        // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift is also taken as
        // backward. Plain Ctrl+Tab is the one forward case.
        const bool forward = event.key() == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier);
        PageNavigation *navigation = &m_navigation;
        return [navigation, forward] { navigation->selectNextPage(forward); };
    }
    return {};
}

std::function<void()> KeyDispatcher::acceleratorCommand(QChar letter) const
{
    // An item that declines does not end the search: if two labels share a letter and the first
    // one's field is disabled, the second gets the key.
    const auto offer = [&](const std::vector<Accelerator> &items) -> std::function<void()> {
        for (const Accelerator &item : items)
            if (item.letter == letter)
                if (auto command = take(item))
                    return command;
        return {};
    };
    if (auto command = offer(m_bottomBar))
        return command;
    if (auto command = offer(m_tabs))
        return command;
    const int page = m_navigation.activePageIndex();
    if (page >= 0 && std::size_t(page) < m_pageItems.size())
        if (auto command = offer(m_pageItems[std::size_t(page)]))
            return command;
    if (auto command = offer(m_menuBar))
        return command;
    // A letter that nothing marks is refused, as the menu bar does: typed
    // into the field it would be a stray letter in the text.
    if (letter.isLetterOrNumber())
        return [] { QApplication::beep(); };
    return {};
}

// The command of an accelerator that takes the key; an empty function when it
// passes the key on (its field is disabled or cannot take the focus).
std::function<void()> KeyDispatcher::take(const Accelerator &accelerator) const
{
    using Kind = Accelerator::Kind;
    // Copied to local pointers so that the closures below hold what they need without capturing
    // the dispatcher.
    QMainWindow *window = &m_window;
    PageNavigation *navigation = &m_navigation;
    Questionnaire *questionnaire = &m_questionnaire;
    switch (accelerator.kind) {
    case Kind::ShowPage: {
        const int page = accelerator.page;
        return [navigation, page] { navigation->setActivePage(page); };
    }
    case Kind::FocusField: {
        auto *field = qobject_cast<QWidget *>(accelerator.target);
        if (!canTakeFocus(field, window))
            return {};
        return [field] { field->setFocus(Qt::ShortcutFocusReason); };
    }
    case Kind::FocusGroup: {
        const auto *group = qobject_cast<QWidget *>(accelerator.target);
        // A group has no focus of its own; the first of its tab stops that can take the focus gets
        // it, and a group with none passes the letter on.
        for (QWidget *field : navigation->tabStops(group))
            if (canTakeFocus(field, window))
                return [field] { field->setFocus(Qt::ShortcutFocusReason); };
        return {};
    }
    case Kind::ToggleCheckBox: {
        auto *box = qobject_cast<QCheckBox *>(accelerator.target);
        if (!canTakeFocus(box, window))
            return {};
        // The toggle is made on the questionnaire's field, found by the box's object name, so that
        // name has to match the field's.
        return [questionnaire, box] {
            box->setFocus(Qt::ShortcutFocusReason);
            Field &field = questionnaire->field(box->objectName().toLatin1());
            field.setChecked(!field.checked());
        };
    }
    case Kind::OpenMenu: {
        auto *menu = qobject_cast<QAction *>(accelerator.target);
        return [window, menu] { window->menuBar()->setActiveAction(menu); };
    }
    }
    return {};
}

bool KeyDispatcher::belongsToWindow(const QObject *object) const
{
    // Key events can arrive at the native window object as well as at widgets. Dialogs are windows
    // of their own, so their keys fail both tests and are left alone.
    if (object == m_window.windowHandle())
        return true;
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->window() == &m_window;
}

bool KeyDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (!belongsToWindow(watched))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Each new question replaces the parked command, even with an empty one, so a command
        // whose press never came cannot linger.
        m_pending = commandFor(*key);
        if (!m_pending)
            return false;
        m_pendingKey = key->key();
        m_pendingModifiers = int(key->modifiers());
        // Taken: Qt's shortcuts are not consulted and the press comes as a key event.
        key->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && m_pending) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Emptied before the command runs: a command that opens a modal dialog handles further key
        // events inside this call, and they must not find it still parked.
        std::function<void()> command = std::exchange(m_pending, {});
        // A different press drops the parked command and goes on to its control as usual.
        if (key->key() != m_pendingKey || int(key->modifiers()) != m_pendingModifiers)
            return false;
        m_guard.run(command);
        return true;
    }
    return false;
}

} // namespace anketer
