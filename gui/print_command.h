#pragma once
// File → "&Печать..." (Ctrl+P): the print preview of the printable copy of
// what the window shows now, saved or not, from which the user prints to a
// printer of the system or to a PDF file. The menu item comes after the
// window's own components, between "Сохранить &как..." and the separator.

#include "export/export_document.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPrinter;
class QWidget;

namespace anketer {

class Dialogs;
class Paginator;
class ErrorGuard;
class Questionnaire;

// What the preview shows and prints: the printable copy of the questionnaire,
// with its Latin lines unless they are switched off.
class PrintJob {
public:
    virtual ~PrintJob() = default;

    bool latin() const { return m_latin; }
    void setLatin(bool latin) { m_latin = latin; }

    // The printable copy as it stands now, with or without its Latin lines.
    virtual ExportDocument document() const = 0;
    // A line the preview shows above the pages (what the content check
    // found); empty for none.
    virtual QString notice() const { return {}; }

    // Prints the copy on printer's pages: as laidOut has it laid out for them
    // when given, laid out anew when not. goOn, when given, is told after
    // each page how many are done of how many, and stops the printing when
    // it returns false; then the result is false. Throws on failure.
    bool print(QPrinter &printer, const Paginator *laidOut = nullptr,
               const std::function<bool(int done, int count)> &goOn = {}) const;

    // The file the last whole print went to when the printer wrote a PDF
    // file; empty when it went to a printer or was stopped.
    QString printedFile() const { return m_printedFile; }

private:
    bool m_latin = true;
    mutable QString m_printedFile;
};

// Adds the menu item to fileMenu before the action before, and its shortcut
// to window; its command, inside guard, takes what is typed in the focused
// box (commitTyping; nothing when that is refused) and previews
// questionnaire as it stands then; a copy printed to a PDF file is told in
// window's status bar with the file's name. Returns the action.
QAction *addPrintCommand(QWidget &window, QMenu &fileMenu, QAction *before, ErrorGuard &guard,
                         const Questionnaire &questionnaire, Dialogs &dialogs,
                         std::function<bool()> commitTyping);

} // namespace anketer
