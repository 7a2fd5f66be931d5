#pragma once
// News a person must not miss, told where they look and aloud: a
// notification that a screen reader speaks wherever the focus is, and for a
// refused input also a tooltip under the field and the window's status bar.
// The notification is an accessible object only, nothing is drawn.

#include <QString>

class QAccessibleInterface;
class QWidget;

namespace anketer {

// Tells the screen reader text by a notification of where, once the events
// being handled are done (the focus has settled where a command or a Tab
// leaves it). A later announcement before then replaces it, so that one
// piece of news is spoken, not two racing each other.
void announce(QWidget *where, const QString &text);

// Why an input was refused: under the field, in the status bar of the
// field's window and aloud.
void showRefusal(QWidget *field, const QString &why);

// The notification last shown, or null; it lives until the next one is shown
// or its widget goes. Its name is the text announced.
QAccessibleInterface *lastAnnouncement();

} // namespace anketer
