#pragma once
// File → "Прове&рить анкету..." (F7): the content check of what the window
// shows now, its findings in a window beside the main window. The menu item
// follows the print command's; like it, it is no component of the window.

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace anketer {

class FieldWidgets;
class Questionnaire;

// Adds the menu item to menu (the window's File menu) before separator, and
// its shortcut to window; its command runs inside widgets' error guard, takes
// the pending typing first (commitPendingTyping, false: no check) and shows
// the findings window (see FindingsWindow for questionnaire, widgets and
// showPage). Returns the action.
QAction *addCheckCommand(QMenu &menu, QAction *separator, QWidget &window,
                         Questionnaire &questionnaire, FieldWidgets &widgets,
                         std::function<bool()> commitPendingTyping,
                         std::function<void(int page)> showPage);

} // namespace anketer
