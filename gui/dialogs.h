#pragma once
// What the main window asks of the user through modal dialogs: a file name,
// a Yes/No question, the error box. The program answers with Qt's dialogs
// (QtDialogs); tests answer from a script.

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace anketer {

// The settings and the file name of one file dialog (OpenDialog1, SaveDialog1).
// The save dialog's file name is the name of the current questionnaire.
class FileDialog final : public QObject {
    Q_OBJECT
public:
    enum class Mode { Open, Save };
    enum class Option {
        HideReadOnly = 0x01,    // no read-only check box
        PathMustExist = 0x02,   // the folder typed must exist
        FileMustExist = 0x04,   // the file typed must exist
        OverwritePrompt = 0x08, // asks before an existing file is replaced
        EnableSizing = 0x10,    // the dialog can be resized
    };
    Q_DECLARE_FLAGS(Options, Option)

    FileDialog(Mode mode, const QString &title, Options options, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    const QString &title() const { return m_title; }
    Options options() const { return m_options; }
    // "Анкеты (*.sha)|*.sha|Все файлы (*.*)|*.*": pairs of a caption and its patterns.
    const QString &filter() const { return m_filter; }
    const QString &defaultExt() const { return m_defaultExt; }

    // The filter as Qt name filters, one per pair. The captions stay as they
    // are; "*.*" (every file, as the filter means it) becomes "*".
    QStringList nameFilters() const;

    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // The name the dialog holds once the user confirmed chosen: a full path,
    // with the default extension added to a save name typed without one.
    QString completedName(const QString &chosen) const;

private:
    Mode m_mode;
    QString m_title;
    Options m_options;
    QString m_filter;
    QString m_defaultExt;
    QString m_fileName;
};

class PrintJob;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows the file dialog opened on its current file name; the name the user
    // confirmed, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseFile(const FileDialog &dialog, QWidget *parent) = 0;
    // A modal question with the question icon, Yes and No, Yes the default; true for Yes.
    virtual bool askYesNo(const QString &text, const QString &caption, QWidget *parent) = 0;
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

Q_DECLARE_OPERATORS_FOR_FLAGS(anketer::FileDialog::Options)
