#pragma once
// File → "Прове&рить анкету..." (F7): the content check of what the window
// shows now, its findings in a window beside the main window. The menu item
// follows the print command's; like it, it is no component of the window.

#include <QString>
#include <QtGlobal>

class QAction;

namespace anketer {

class MainWindow;

// Adds the menu item and its shortcut to the window's File menu, before the
// separator; its command runs inside the window's error guard. Returns the action.
QAction *addCheckCommand(MainWindow &window);

// "Проверка нашла 3 замечания — F7", in the number's Russian form; empty for none.
QString checkNotice(qsizetype findings);
// "1 замечание", "3 замечания", "5 замечаний".
QString findingCount(qsizetype findings);

} // namespace anketer
