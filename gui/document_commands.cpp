#include "gui/document_commands.h"

#include "gui/announcement.h"
#include "gui/date_picker.h"
#include "gui/dialogs.h"
#include "gui/file_status.h"
#include "gui/first_paint.h"
#include "gui/spin_edit.h"
#include "model/catalogue.h"
#include "model/document_file.h"
#include "model/draft_keeper.h"
#include "model/questionnaire.h"
#include "model/state_folder.h"
#include "model/state_folder_scan.h"
#include "model/version_store.h"
#include "store/errors.h"
#include "store/visible_text.h"

#include <QApplication>
#include <QDir>
#include <QStatusBar>
#include <QTimer>

namespace anketer {

namespace {

// The date or number box of window that holds the focus, if any.
template <typename Editor> Editor *focusedEditor(const QWidget &window)
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto *editor = qobject_cast<Editor *>(widget))
            return editor->window() == &window ? editor : nullptr;
    }
    return nullptr;
}

// What Save and Save As say when the focused box refused what was typed in it.
const QString NotSaved = QStringLiteral("Анкета не сохранена");

} // namespace

DocumentCommands::DocumentCommands(QWidget &window, Dialogs &dialogs, Questionnaire &questionnaire,
                                   FileDialog &openDialog, FileDialog &saveDialog, QStatusBar &bar,
                                   std::function<void()> showFirstPage)
    : m_window(window), m_dialogs(dialogs), m_questionnaire(questionnaire),
      m_openDialog(openDialog), m_saveDialog(saveDialog), m_bar(bar),
      m_showFirstPage(std::move(showFirstPage)),
      m_drafts(std::make_unique<DraftKeeper>(questionnaire))
{
    m_drafts->setOnModifiedChanged([this](bool) { updateFileStatus(); });
    m_fileStatus = new FileStatus(bar);
}

DocumentCommands::~DocumentCommands() = default;

QString DocumentCommands::currentFileName() const
{
    return saveDialog().fileName();
}

bool DocumentCommands::commitPendingTyping(const QString &stopped)
{
    if (auto *picker = focusedEditor<DatePicker>(m_window)) {
        QString why;
        const QMetaObject::Connection heard = QObject::connect(
            picker, &DatePicker::refused, [&why](const QString &reason) { why = reason; });
        const bool taken = picker->commitTyping();
        QObject::disconnect(heard);
        // A command that did nothing says so where the reason was shown: a
        // user who hears only the reason could believe the file was saved.
        if (!taken && !stopped.isEmpty()) {
            const QString message = QStringLiteral("%1. %2").arg(stopped, why);
            m_bar.showMessage(message);
            m_stoppedMessage = message;
            announce(picker, message);
        }
        return taken;
    }
    if (auto *spin = focusedEditor<SpinEdit>(m_window))
        spin->commitTyping();
    return true;
}

void DocumentCommands::dropPendingTyping()
{
    if (auto *picker = focusedEditor<DatePicker>(m_window))
        picker->dropTyping();
    if (auto *spin = focusedEditor<SpinEdit>(m_window))
        spin->dropTyping();
}

void DocumentCommands::newQuestionnaire(QObject *sender)
{
    // Only the user's New asks; at the window's start and from Open it runs at once.
    if (sender && !m_dialogs.askYesNo(QStringLiteral("Очистить анкету для занесения новых данных?"),
                                      QStringLiteral("Новая анкета"), &m_window))
        return;
    // What was on screen stays as a draft when it differs from its file.
    m_drafts->flush();
    m_questionnaire.newQuestionnaire();
    dropPendingTyping();
    m_drafts->replaced(m_questionnaire.saveBytes());
    m_showFirstPage();
    updateFileStatus();
}

void DocumentCommands::openQuestionnaire(QObject *)
{
    FileDialog &dialog = openDialog();
    if (!execute(dialog, m_dialogs, &m_window))
        return;
    checkChosenName(dialog.fileName(), false);
    openFile(dialog.fileName());
}

void DocumentCommands::openFile(const QString &path)
{
    // All or nothing: a file that cannot be read or would not load leaves the
    // questionnaire, the page and the current file name as they were, so the
    // next Save cannot write a half-loaded questionnaire over a good file.
    // Every step that can fail comes before the content is replaced; the
    // content, its file name and its baseline are replaced together.
    QString notice;
    const QByteArray bytes = readQuestionnaireFile(path, &notice);
    // A save of the file cut short was undone: the user learns it once.
    if (!notice.isEmpty())
        m_dialogs.showError(notice, applicationTitle(), &m_window);
    m_drafts->flush();
    QByteArray baseline;
    m_questionnaire.openBytes(bytes, &baseline); // runs New without a question first
    saveDialog().setFileName(path);
    m_drafts->setFileName(path);
    m_drafts->replaced(baseline);
    dropPendingTyping();
    m_showFirstPage();
    updateFileStatus();
    showWaitingDrafts();
}

void DocumentCommands::saveQuestionnaire(QObject *)
{
    if (!commitPendingTyping(NotSaved))
        return;
    const QString path = currentFileName();
    if (path.isEmpty()) {
        saveQuestionnaireAs(nullptr);
        return;
    }
    const QByteArray bytes = m_questionnaire.saveBytes();
    checkChosenName(path, true);
    // The old file is replaced only by a complete new one, and what it held
    // is kept as an earlier version once the new one is written.
    if (m_versions) {
        QString notice;
        QString why;
        m_versions->save(path, bytes, &notice, &why);
        if (!why.isEmpty())
            showCopiesProblem(QStringLiteral("Прежняя версия файла не сохранена: %1").arg(why));
        else if (!notice.isEmpty())
            m_bar.showMessage(notice);
    } else {
        writeFileAtomically(path, bytes);
    }
    m_drafts->saved(bytes);
    updateFileStatus();
    showWaitingDrafts();
    // A command stopped before no longer matters once the questionnaire is saved.
    if (!m_stoppedMessage.isEmpty() && m_bar.currentMessage() == m_stoppedMessage)
        m_bar.clearMessage();
    m_stoppedMessage.clear();
    announce(&m_window, QStringLiteral("Анкета сохранена. %1").arg(m_fileStatus->text()));
}

void DocumentCommands::saveQuestionnaireAs(QObject *)
{
    if (!commitPendingTyping(NotSaved))
        return;
    const QString previous = currentFileName();
    if (!execute(saveDialog(), m_dialogs, &m_window))
        return;
    // The name chosen becomes the current file name only once the file is
    // written: a Save As that fails leaves the current file as it was, so the
    // next Save goes where the last one went.
    try {
        m_drafts->setFileName(currentFileName());
        saveQuestionnaire(nullptr);
    } catch (...) {
        saveDialog().setFileName(previous);
        m_drafts->setFileName(previous);
        updateFileStatus();
        throw;
    }
    updateFileStatus();
}

void DocumentCommands::exitProgram(QObject *)
{
    if (mayClose())
        m_window.close();
}

bool DocumentCommands::mayClose()
{
    commitPendingTyping();
    m_drafts->flush();
    if (!m_drafts->unkept())
        return true;
    return m_dialogs.askYesNo(
        QStringLiteral("Изменения в анкете не сохранены, и черновик сохранить нельзя. "
                       "Выйти без них?"),
        applicationTitle(), &m_window);
}

void DocumentCommands::closing()
{
    // Closing goes on whatever the focused box makes of what is typed in it.
    commitPendingTyping();
    m_drafts->flush();
}

void DocumentCommands::keepCopiesIn(const QString &wanted)
{
    // A state folder that others could reach into is not used: the copies
    // go to the user's private fallback folder, and the window says so once.
    QString stateFolder = wanted;
    QString fallbackNote;
    try {
        QString why;
        stateFolder = copiesFolder(wanted, &why);
        if (stateFolder != wanted)
            fallbackNote =
                QStringLiteral("Черновики и прежние версии сохраняются в папке \"%1\": %2")
                    .arg(visibleText(stateFolder), why);
    } catch (...) {
        // Nothing can hold them; each draft and version tells why it failed.
    }
    m_drafts->setStore(std::make_unique<DraftStore>(QDir(stateFolder).filePath(u"drafts"_qs)));
    m_drafts->setFileName(currentFileName());
    m_drafts->setOnProblem([this](const QString &why) {
        showCopiesProblem(why.isEmpty()
                              ? QString()
                              : QStringLiteral("Черновик анкеты не сохраняется: %1").arg(why));
    });
    m_versions = std::make_unique<VersionStore>(QDir(stateFolder).filePath(u"versions"_qs));
    if (!fallbackNote.isEmpty())
        m_bar.showMessage(fallbackNote);
    // Nothing of the folder is read before the window is on the screen (but
    // whether it is the user's own); then a scan off the window's thread
    // prunes it and finds the drafts waiting.
    const auto scan = [this, stateFolder, fallbackNote] {
        new StateFolderScan(
            stateFolder,
            [this, fallbackNote](const std::vector<StoredCopy> &waiting) {
                showWaiting(waiting, fallbackNote);
            },
            &m_window);
    };
    if (m_window.isVisible())
        QTimer::singleShot(0, &m_window, scan);
    else
        whenFirstPainted(m_window, scan);
}

void DocumentCommands::showWaiting(const std::vector<StoredCopy> &waiting, const QString &note)
{
    showWaitingLine(waiting);
    if (!note.isEmpty())
        m_bar.showMessage(m_waitingLine.isEmpty() ? note : note + u". "_qs + m_waitingLine);
}

void DocumentCommands::showWaitingDrafts()
{
    if (!m_drafts->store())
        return;
    std::vector<StoredCopy> waiting;
    try {
        waiting = m_drafts->store()->unclaimed();
    } catch (...) {
        return; // the folder cannot be read now: the command itself went well
    }
    showWaitingLine(waiting);
}

void DocumentCommands::showWaitingLine(const std::vector<StoredCopy> &waiting)
{
    QString line;
    if (!waiting.empty()) {
        const StoredCopy &newest = waiting.front();
        line = QStringLiteral("Есть несохранённая анкета: %1, %2")
                   .arg(newest.traveller.isEmpty() ? QStringLiteral("без имени")
                                                   : newest.traveller,
                        newest.time.toString(u"dd.MM.yyyy HH:mm"_qs));
        if (waiting.size() > 1)
            line += QStringLiteral(" (и ещё %1)").arg(waiting.size() - 1);
        line += u" — Файл → Восстановить"_qs;
    }
    // Another message shown since (drafts or versions not kept) stays.
    const QString shown = m_bar.currentMessage();
    if (shown.isEmpty() || shown == m_waitingLine) {
        if (line.isEmpty())
            m_bar.clearMessage();
        else
            m_bar.showMessage(line);
    }
    // A line that is new is said aloud once, not at every command.
    if (!line.isEmpty() && line != m_waitingLine)
        announce(&m_window, line);
    m_waitingLine = line;
}

void DocumentCommands::showCopiesProblem(const QString &message)
{
    if (message.isEmpty()) {
        if (!m_copiesProblem.isEmpty() && m_bar.currentMessage() == m_copiesProblem)
            m_bar.clearMessage();
    } else {
        m_bar.showMessage(message);
        // Told when it starts, not at each draft that fails again.
        if (message != m_copiesProblem)
            announce(&m_window, message);
    }
    m_copiesProblem = message;
}

void DocumentCommands::restoreCopy(const StoredCopy &copy)
{
    if (!copy.id.isEmpty() && copy.kind == StoredCopy::Kind::Draft &&
        copy.id == m_drafts->draftId())
        return; // already on screen
    std::unique_ptr<QLockFile> lock;
    if (copy.kind == StoredCopy::Kind::Draft) {
        // A draft another window keeps stays with it. One whose lock the
        // folder refuses (full, read-only) is nobody's: it is put on screen
        // and goes on as a new draft once drafts can be written again.
        bool held = true;
        if (!m_drafts->store() ||
            (!(lock = m_drafts->store()->claim(copy.id, nullptr, &held)) && held))
            throw EFOpenError(
                QStringLiteral("Cannot open file \"%1\". Another running copy keeps it")
                    .arg(QDir::toNativeSeparators(copy.path)));
    }
    // All or nothing, through the loader of Open.
    const QByteArray bytes = readKeptQuestionnaireFile(copy.path);
    m_drafts->flush();
    m_questionnaire.openBytes(bytes);
    if (copy.kind == StoredCopy::Kind::Draft) {
        saveDialog().setFileName(copy.file);
        m_drafts->setFileName(copy.file);
        const QString id = lock ? copy.id : QString();
        m_drafts->restoredDraft(id, std::move(lock));
    } else {
        saveDialog().setFileName(QString());
        m_drafts->setFileName(QString());
        m_drafts->replaced(QByteArray());
    }
    dropPendingTyping();
    m_showFirstPage();
    updateFileStatus();
    showWaitingDrafts();
}

void DocumentCommands::updateFileStatus()
{
    m_fileStatus->showFile(currentFileName(), m_drafts->modified());
}

void DocumentCommands::showAbout(QObject *)
{
    if (m_showAbout)
        m_showAbout();
}

} // namespace anketer
