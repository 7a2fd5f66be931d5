#pragma once
// File → "&Восстановить...": opens the restore window (RestoreWindow) over
// the main window. The menu item comes after "&Печать...", before the
// separator; it is the window's own command, not one of its components.

class QAction;

namespace anketer {

class Dialogs;
class MainWindow;

// Adds the menu item; its command runs inside the window's error guard.
QAction *addRestoreCommand(MainWindow &window, Dialogs &dialogs);

} // namespace anketer
