#pragma once
// The document commands of the main window: New, Open, Save, Save As, Exit
// and About, with their dialogs and the current file name (the save
// dialog's).

#include <QString>

#include <functional>

class QWidget;

namespace anketer {

class Dialogs;
class FileDialog;
class Questionnaire;

class DocumentCommands {
public:
    // window: the dialogs' parent and what Exit closes; showFirstPage shows
    // page 1 after New and Open. The dialogs must outlive the commands.
    DocumentCommands(QWidget &window, Questionnaire &questionnaire, Dialogs &dialogs,
                     FileDialog &openDialog, FileDialog &saveDialog,
                     std::function<void()> showFirstPage);

    // New; asks first when ask is set (the user's New, not the start or Open).
    void newQuestionnaire(bool ask);
    // Open: the open dialog, then openFile with the file chosen.
    void openQuestionnaire();
    // Loads path all or nothing, shows page 1, and path becomes the current
    // file name. Throws on failure.
    void openFile(const QString &path);
    // Save: to the current file, or Save As when there is none.
    void saveQuestionnaire();
    void saveQuestionnaireAs();
    void exitProgram();
    void showAbout();

    // What About shows; the program sets it once the About window exists.
    void setAboutWindow(std::function<void()> show) { m_showAbout = std::move(show); }

    FileDialog &openDialog() const { return m_openDialog; }
    FileDialog &saveDialog() const { return m_saveDialog; }
    // The name of the current questionnaire: the save dialog's file name.
    QString currentFileName() const;

private:
    QWidget &m_window;
    Questionnaire &m_questionnaire;
    Dialogs &m_dialogs;
    FileDialog &m_openDialog;
    FileDialog &m_saveDialog;
    std::function<void()> m_showFirstPage;
    std::function<void()> m_showAbout;
};

} // namespace anketer
