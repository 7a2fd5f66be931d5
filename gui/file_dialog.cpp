/*
 * Turns a caption-and-pattern filter into Qt's name filters and a user's choice into the stored
 * file name. execute() asks Dialogs for a path, completes it through completedName() and only then
 * stores it. A cancelled or empty choice returns false and leaves the former name in place.
 */
#include "gui/file_dialog.h"
#include "gui/dialogs.h"

#include <QFileInfo>

namespace anketer {

namespace {

// Both dialogs offer questionnaires first and every file second.
const QString QuestionnaireFilter = QStringLiteral("Анкеты (*.sha)|*.sha|Все файлы (*.*)|*.*");
const QString QuestionnaireExtension = QStringLiteral("sha");

} // namespace

FileDialog::FileDialog(Mode mode, const QString &title, Options options, QObject *parent)
    : QObject(parent), m_mode(mode), m_title(title), m_options(options),
      m_filter(QuestionnaireFilter), m_defaultExt(QuestionnaireExtension)
{
}

QStringList FileDialog::nameFilters() const
{
    QStringList result;
    const QStringList parts = m_filter.split(u'|');
    // Parts go in twos, so a last caption without patterns is dropped; four parts give two
    // filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        // The patterns come last in parentheses, where Qt reads them; the dialog
        // is told to show the caption only.
        result.append(parts.at(i) + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return result;
}

QString FileDialog::completedName(const QString &chosen) const
{
    QString name = QFileInfo(chosen).absoluteFilePath();
    // Any dot in the last path component counts as an extension: "a" becomes "a.sha", "a.1" stays,
    // and dots in folder names don't matter.
    if (m_mode == Mode::Save && !m_defaultExt.isEmpty() &&
        !QFileInfo(name).fileName().contains(u'.'))
        name += u'.' + m_defaultExt;
    return name;
}

bool execute(FileDialog &dialog, Dialogs &dialogs, QWidget *parent)
{
    const std::optional<QString> chosen = dialogs.chooseFile(dialog, parent);
    if (!chosen || chosen->isEmpty())
        return false;
    dialog.setFileName(dialog.completedName(*chosen));
    return true;
}

} // namespace anketer
