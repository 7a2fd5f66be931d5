// The document commands: New, Open, Save, Save As, Exit, and About.

#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "model/document_file.h"

namespace anketer {

void TfmSchengenAgreement::FormCreate()
{
    miNewClick(nullptr);
}

void TfmSchengenAgreement::miNewClick(QObject *sender)
{
    // Only the user's New asks; from FormCreate and Open it runs at once.
    if (sender && !m_dialogs.askYesNo(QStringLiteral("Очистить анкету для занесения новых данных?"),
                                      QStringLiteral("Новая анкета"), this))
        return;
    m_questionnaire.newQuestionnaire();
    setActivePage(0);
}

void TfmSchengenAgreement::miOpenClick(QObject *)
{
    FileDialog &dialog = openDialog();
    if (!execute(dialog, m_dialogs, this))
        return;
    checkChosenName(dialog.fileName(), false);
    openFile(dialog.fileName());
}

void TfmSchengenAgreement::openFile(const QString &path)
{
    // All or nothing: a file that cannot be read or would not load leaves the
    // questionnaire, the page and the current file name as they were, so the
    // next Save cannot write a half-loaded questionnaire over a good file.
    QString notice;
    const QByteArray bytes = readQuestionnaireFile(path, &notice);
    // A save of the file cut short was undone: the user learns it once.
    if (!notice.isEmpty())
        m_dialogs.showError(notice, applicationTitle(), this);
    m_questionnaire.openBytes(bytes); // runs New without a question first
    setActivePage(0);
    saveDialog().setFileName(path);
}

void TfmSchengenAgreement::miSaveClick(QObject *)
{
    const QString path = currentFileName();
    if (path.isEmpty()) {
        miSaveAsClick(nullptr);
        return;
    }
    // The old file is replaced only by a complete new one.
    checkChosenName(path, true);
    writeFileAtomically(path, m_questionnaire.saveBytes());
}

void TfmSchengenAgreement::miSaveAsClick(QObject *)
{
    // A confirmed name is the current file name at once, also when writing then fails.
    if (!execute(saveDialog(), m_dialogs, this))
        return;
    miSaveClick(nullptr);
}

void TfmSchengenAgreement::miExitClick(QObject *)
{
    close();
}

void TfmSchengenAgreement::miAboutClick(QObject *)
{
    if (m_showAbout)
        m_showAbout();
}

} // namespace anketer
