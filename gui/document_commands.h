#pragma once
// The document commands of the main window: New, Open, Save, Save As, Exit
// and About; the current file name with its open and save dialogs; what is
// typed but not yet taken in the focused box; the drafts the commands keep,
// the earlier versions Save keeps, and putting either back on screen.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QByteArray;
class QStatusBar;
class QWidget;

namespace anketer {

class Dialogs;
class DraftKeeper;
class FileDialog;
class FileStatus;
class Questionnaire;
class VersionStore;
struct StoredCopy;

class DocumentCommands final {
public:
    // window: the main window, the parent of the questions and the window
    // that Exit closes; bar: the status bar for the file status and the
    // messages about drafts; showFirstPage: shows page 1 after a New or Open.
    // Everything given must outlive the commands.
    DocumentCommands(QWidget &window, Dialogs &dialogs, Questionnaire &questionnaire,
                     FileDialog &openDialog, FileDialog &saveDialog, QStatusBar &bar,
                     std::function<void()> showFirstPage);
    ~DocumentCommands();
    DocumentCommands(const DocumentCommands &) = delete;
    DocumentCommands &operator=(const DocumentCommands &) = delete;

    // The sender is the menu item, action or button that fired the command,
    // nullptr when another handler calls; only the user's New asks before it
    // clears.
    void newQuestionnaire(QObject *sender);
    void openQuestionnaire(QObject *sender);
    // What Open does with the file chosen: loads path all or nothing, shows
    // page 1, and path becomes the current file name. Throws on failure.
    void openFile(const QString &path);
    void saveQuestionnaire(QObject *sender);
    void saveQuestionnaireAs(QObject *sender);
    void exitProgram(QObject *sender);
    void showAbout(QObject *sender);
    // What the About command shows; the program sets it once the About window exists.
    void setAboutWindow(std::function<void()> show) { m_showAbout = std::move(show); }
    // What the window does on closing: Exit, the close box, the end of the
    // session. The draft holds what is typed in the focused box too.
    void closing();
    // Exit and the close box: when what is typed differs from its file and
    // no draft can hold it, asks before it is thrown away; false: the window
    // stays. Otherwise true at once.
    bool mayClose();

    FileDialog &openDialog() const { return m_openDialog; }
    FileDialog &saveDialog() const { return m_saveDialog; }
    // The name of the current questionnaire: the save dialog's file name.
    QString currentFileName() const;

    // What is typed but not yet taken in the window's focused date or number
    // box: commitPendingTyping takes it as leaving the box would (false when
    // the box refused it, the reason shown), dropPendingTyping forgets it so
    // the box shows what the questionnaire holds. Commands that read the
    // questionnaire commit first; commands that set its fields drop. A
    // command stopped by the refusal gives what it did not do (stopped,
    // "Анкета не сохранена"): that is shown and told with the reason.
    bool commitPendingTyping(const QString &stopped = QString());
    void dropPendingTyping();

    // Keeps drafts and earlier versions of saved files under stateFolder
    // (see model/state_folder.h) from now on. Once the window has been
    // painted, the folder is pruned and read off the window's thread
    // (StateFolderScan), and the status bar says when drafts that no window
    // holds are waiting. Without it the commands keep none (tests of other
    // things, tools).
    void keepCopiesIn(const QString &stateFolder);
    // Says in the status bar that the newest of waiting is there to restore,
    // and how many more, after note (where the copies go) when there is one;
    // nothing when waiting is empty.
    void showWaiting(const std::vector<StoredCopy> &waiting, const QString &note = QString());
    DraftKeeper &drafts() const { return *m_drafts; }
    // nullptr while no copies are kept.
    const VersionStore *versions() const { return m_versions.get(); }
    // Puts a draft or an earlier version on screen as Open does, all or
    // nothing. A draft keeps the file it belongs to as the current file name
    // and goes on as this window's draft; a version has no file name.
    void restoreCopy(const StoredCopy &copy);
    // Shows the current file name and whether there are unsaved changes.
    void updateFileStatus();
    // Says in the status bar whether drafts that no window holds are waiting,
    // and takes the line back once none is: after a restore, a deletion in
    // the restore window, Open and Save.
    void showWaitingDrafts();
    // The same line for the drafts found waiting.
    void showWaitingLine(const std::vector<StoredCopy> &waiting);

private:
    // Tells in the status bar why drafts or versions are not kept; empty: they are again.
    void showCopiesProblem(const QString &message);

    QWidget &m_window;
    Dialogs &m_dialogs;
    Questionnaire &m_questionnaire;
    FileDialog &m_openDialog;
    FileDialog &m_saveDialog;
    QStatusBar &m_bar;
    std::function<void()> m_showFirstPage;
    std::function<void()> m_showAbout;
    std::unique_ptr<DraftKeeper> m_drafts;
    std::unique_ptr<VersionStore> m_versions;
    FileStatus *m_fileStatus = nullptr; // a part of the status bar
    QString m_copiesProblem;  // the status bar's message about drafts or versions, if shown
    QString m_waitingLine;    // the status bar's line about waiting drafts, if shown
    QString m_stoppedMessage; // the status bar's message of a command a refusal stopped, if shown
};

} // namespace anketer
