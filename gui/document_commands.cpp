#include "gui/document_commands.h"

#include "gui/dialogs.h"
#include "model/document_file.h"
#include "model/questionnaire.h"

#include <QWidget>

namespace anketer {

DocumentCommands::DocumentCommands(QWidget &window, Questionnaire &questionnaire, Dialogs &dialogs,
                                   FileDialog &openDialog, FileDialog &saveDialog,
                                   std::function<void()> showFirstPage)
    : m_window(window), m_questionnaire(questionnaire), m_dialogs(dialogs),
      m_openDialog(openDialog), m_saveDialog(saveDialog), m_showFirstPage(std::move(showFirstPage))
{
}

void DocumentCommands::newQuestionnaire(bool ask)
{
    // Only the user's New asks; at the start and from Open it runs at once.
    if (ask && !m_dialogs.askYesNo(QStringLiteral("Очистить анкету для занесения новых данных?"),
                                   QStringLiteral("Новая анкета"), &m_window))
        return;
    m_questionnaire.newQuestionnaire();
    m_showFirstPage();
}

void DocumentCommands::openQuestionnaire()
{
    if (!execute(m_openDialog, m_dialogs, &m_window))
        return;
    openFile(m_openDialog.fileName());
}

void DocumentCommands::openFile(const QString &path)
{
    // All or nothing: a file that cannot be read or would not load leaves the
    // questionnaire, the page and the current file name as they were, so the
    // next Save cannot write a half-loaded questionnaire over a good file.
    const QByteArray bytes = readQuestionnaireFile(path);
    m_questionnaire.openBytes(bytes); // runs New without a question first
    m_showFirstPage();
    m_saveDialog.setFileName(path);
}

void DocumentCommands::saveQuestionnaire()
{
    const QString path = currentFileName();
    if (path.isEmpty()) {
        saveQuestionnaireAs();
        return;
    }
    // The old file is replaced only by a complete new one.
    writeFileAtomically(path, m_questionnaire.saveBytes());
}

void DocumentCommands::saveQuestionnaireAs()
{
    // A confirmed name is the current file name at once, also when writing then fails.
    if (!execute(m_saveDialog, m_dialogs, &m_window))
        return;
    saveQuestionnaire();
}

void DocumentCommands::exitProgram()
{
    m_window.close();
}

void DocumentCommands::showAbout()
{
    if (m_showAbout)
        m_showAbout();
}

QString DocumentCommands::currentFileName() const
{
    return m_saveDialog.fileName();
}

} // namespace anketer
