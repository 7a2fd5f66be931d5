// The document commands: New, Open, Save, Save As, Exit, and About.

#include "gui/dialogs.h"
#include "model/document_file.h"
#include "gui/main_window.h"

namespace anketer {

void MainWindow::startWithNewQuestionnaire()
{
    newQuestionnaire(nullptr);
}

void MainWindow::newQuestionnaire(QObject *sender)
{
    // Only the user's New asks; from startWithNewQuestionnaire and Open it runs at once.
    if (sender && !m_dialogs.askYesNo(QStringLiteral("Очистить анкету для занесения новых данных?"),
                                      QStringLiteral("Новая анкета"), this))
        return;
    m_questionnaire.newQuestionnaire();
    setActivePage(0);
}

void MainWindow::openQuestionnaire(QObject *)
{
    FileDialog &dialog = openDialog();
    if (!execute(dialog, m_dialogs, this))
        return;
    openFile(dialog.fileName());
}

void MainWindow::openFile(const QString &path)
{
    // All or nothing: a file that cannot be read or would not load leaves the
    // questionnaire, the page and the current file name as they were, so the
    // next Save cannot write a half-loaded questionnaire over a good file.
    const QByteArray bytes = readQuestionnaireFile(path);
    m_questionnaire.openBytes(bytes); // runs New without a question first
    setActivePage(0);
    saveDialog().setFileName(path);
}

void MainWindow::saveQuestionnaire(QObject *)
{
    const QString path = currentFileName();
    if (path.isEmpty()) {
        saveQuestionnaireAs(nullptr);
        return;
    }
    // The old file is replaced only by a complete new one.
    writeFileAtomically(path, m_questionnaire.saveBytes());
}

void MainWindow::saveQuestionnaireAs(QObject *)
{
    // A confirmed name is the current file name at once, also when writing then fails.
    if (!execute(saveDialog(), m_dialogs, this))
        return;
    saveQuestionnaire(nullptr);
}

void MainWindow::exitProgram(QObject *)
{
    close();
}

void MainWindow::showAbout(QObject *)
{
    if (m_showAbout)
        m_showAbout();
}

} // namespace anketer
