#pragma once
// The settings and the file name of one file dialog (OpenDialog1,
// SaveDialog1), which the main window's commands ask through Dialogs.

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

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
    // Where there is no file name, what the dialog opens with instead (a name
    // in the folder of a family's files), made each time it opens; empty for
    // nothing. The file name alone is the current questionnaire's.
    void setSuggestion(std::function<QString()> suggestion) { m_suggestion = std::move(suggestion); }
    // The name the dialog opens with: the file name, or the suggestion.
    QString startName() const
    {
        return m_fileName.isEmpty() && m_suggestion ? m_suggestion() : m_fileName;
    }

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
    std::function<QString()> m_suggestion;
};

} // namespace anketer

Q_DECLARE_OPERATORS_FOR_FLAGS(anketer::FileDialog::Options)
