#pragma once
// What the main window asks of the user through modal dialogs: a file name,
// a Yes/No question, the error box. The program answers with Qt's dialogs
// (QtDialogs); tests answer from a script.

#include "gui/file_dialog.h"

#include <QString>

#include <optional>

class QWidget;

namespace anketer {

class PrintJob;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows the file dialog opened on its current file name; the name the user
    // confirmed, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseFile(const FileDialog &dialog, QWidget *parent) = 0;
    // A modal question with the question icon, Yes and No, Yes the default; true for Yes.
    virtual bool askYesNo(const QString &text, const QString &caption, QWidget *parent) = 0;
    // The same question about one thing, which about describes (the row a
    // command would delete): the box's accessible description, read by a
    // screen reader with the question; the text stays as given.
    virtual bool askYesNoAbout(const QString &text, const QString &caption, const QString &about,
                               QWidget *parent)
    {
        (void)about;
        return askYesNo(text, caption, parent);
    }
    // The error box: stop icon, one OK button.
    virtual void showError(const QString &text, const QString &caption, QWidget *parent) = 0;
    // The print preview of job, from which the user prints; true when printed,
    // false when cancelled. A failure to print is thrown. Prints nothing
    // unless a dialog answers.
    virtual bool printPreview(PrintJob &job, QWidget *parent)
    {
        (void)job;
        (void)parent;
        return false;
    }
};

// Runs the file dialog; on confirmation its file name becomes the completed
// name and true is returned. On cancel the file name keeps its value.
bool execute(FileDialog &dialog, Dialogs &dialogs, QWidget *parent);

} // namespace anketer
