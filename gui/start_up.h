#pragma once
// The questionnaire a start with a file name shows: `anketer FILE` opens FILE
// as the Open command opens a chosen file; and what the program prepares once
// its window is on the screen.

#include <QString>

namespace anketer {

class AboutWindowSlot;
class MainWindow;

// Opens path in the window as Open does: all or nothing, the error box when
// the file cannot be read or would not load, leaving the fresh questionnaire.
// On success path, made absolute, is the current file name. The open dialog
// then starts at path, as after choosing it there. Returns whether it opened.
bool openAtStart(MainWindow &window, const QString &path);

// Opens path as openAtStart does once the window has been painted for the
// first time, so that a long file does not keep the window from the screen;
// the status bar says meanwhile which file is being opened. Input that comes
// before then (a key, a click) waits for the open, so nothing typed goes
// into the fresh questionnaire that the file then replaces.
void openWhenShown(MainWindow &window, const QString &path);

// The About command shows about's window. The window is built once the main
// window has been painted for the first time, in the event loop's next turn,
// so the user waits for neither; asked for before, it is built at once.
void attachAboutWindow(MainWindow &window, AboutWindowSlot &about);

} // namespace anketer
