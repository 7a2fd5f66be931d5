#pragma once
// File → "Анкета члена &семьи...": starts the questionnaire of the next
// member of a family from the one on screen. What a family shares (the
// catalogue's FamilyShare: the home, the phones, the surname offered
// selected) is kept, a married traveller becomes the new one's spouse, and
// everything else is as New leaves it. The new questionnaire has no file: the
// next Save asks for a name, offering one in the same folder made from the
// new traveller's surname and name, so the first traveller's file is never
// written over by the second. The menu item comes after the window's other
// commands, before the separator.

#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace anketer {

class Dialogs;
class DocumentCommands;
class ErrorGuard;
class Questionnaire;

// Adds the menu item to menu before separator; its command runs inside guard.
QAction *addFamilyMemberCommand(QMenu &menu, QAction *separator, QWidget &window,
                                Questionnaire &questionnaire, DocumentCommands &documents,
                                ErrorGuard &guard, Dialogs &dialogs);

// The file name offered for a traveller in folder: surname and name in Latin
// letters, lower case, joined by "-" ("smirnov-artem.sha"); a number is added
// where a file of that name is there already. Just the folder without names.
QString suggestedFileName(const QString &folder, const QString &surname, const QString &name);

} // namespace anketer
