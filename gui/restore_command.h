#pragma once
// File → "&Восстановить...": opens the restore window (RestoreWindow) over
// the main window. The menu item comes after "&Печать...", before the
// separator; it is the window's own command, not one of its components.

class QAction;
class QMenu;
class QWidget;

namespace anketer {

class Dialogs;
class DocumentCommands;
class ErrorGuard;

// Adds the menu item to menu before separator; its command runs inside guard
// and opens the restore window over window.
QAction *addRestoreCommand(QMenu &menu, QAction *separator, QWidget &window,
                           DocumentCommands &documents, ErrorGuard &guard, Dialogs &dialogs);

} // namespace anketer
