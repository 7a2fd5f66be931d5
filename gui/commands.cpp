// The document commands: New, Open, Save, Save As, Exit, and About; the
// drafts they keep, the earlier versions Save keeps, and putting either back.

#include "gui/dialogs.h"
#include "gui/field_widgets.h"
#include "gui/file_status.h"
#include "gui/main_window.h"
#include "model/component_name.h"
#include "model/document_file.h"
#include "model/draft_keeper.h"
#include "model/state_folder.h"
#include "model/version_store.h"
#include "store/errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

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

} // namespace

bool MainWindow::commitPendingTyping()
{
    if (auto *picker = focusedEditor<DatePicker>(*this))
        return picker->commitTyping();
    if (auto *spin = focusedEditor<SpinEdit>(*this))
        spin->commitTyping();
    return true;
}

void MainWindow::dropPendingTyping()
{
    if (auto *picker = focusedEditor<DatePicker>(*this))
        picker->dropTyping();
    if (auto *spin = focusedEditor<SpinEdit>(*this))
        spin->dropTyping();
}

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
    // What was on screen stays as a draft when it differs from its file.
    m_drafts->flush();
    m_questionnaire.newQuestionnaire();
    dropPendingTyping();
    m_drafts->replaced(m_questionnaire.saveBytes());
    setActivePage(0);
    updateFileStatus();
}

void MainWindow::openQuestionnaire(QObject *)
{
    FileDialog &dialog = openDialog();
    if (!execute(dialog, m_dialogs, this))
        return;
    checkChosenName(dialog.fileName(), false);
    openFile(dialog.fileName());
}

void MainWindow::openFile(const QString &path)
{
    // All or nothing: a file that cannot be read or would not load leaves the
    // questionnaire, the page and the current file name as they were, so the
    // next Save cannot write a half-loaded questionnaire over a good file.
    QString notice;
    const QByteArray bytes = readQuestionnaireFile(path, &notice);
    // A save of the file cut short was undone: the user learns it once.
    if (!notice.isEmpty())
        m_dialogs.showError(notice, applicationTitle(), this);
    m_drafts->flush();
    m_questionnaire.openBytes(bytes); // runs New without a question first
    dropPendingTyping();
    m_drafts->replaced(m_questionnaire.saveBytes());
    setActivePage(0);
    saveDialog().setFileName(path);
    m_drafts->setFileName(path);
    updateFileStatus();
}

void MainWindow::saveQuestionnaire(QObject *)
{
    if (!commitPendingTyping())
        return;
    const QString path = currentFileName();
    if (path.isEmpty()) {
        saveQuestionnaireAs(nullptr);
        return;
    }
    const QByteArray bytes = m_questionnaire.saveBytes();
    checkChosenName(path, true);
    keepEarlierVersion(path, bytes);
    // The old file is replaced only by a complete new one.
    writeFileAtomically(path, bytes);
    m_drafts->saved(bytes);
    updateFileStatus();
}

void MainWindow::keepEarlierVersion(const QString &path, const QByteArray &bytes)
{
    if (!m_versions || !QFileInfo(path).isFile())
        return;
    // An old file that cannot be read now will not be replaced either: the
    // save reports that itself.
    QByteArray old;
    try {
        old = readFileBytes(path);
    } catch (const Exception &) {
        return;
    }
    if (old == bytes)
        return;
    try {
        m_versions->keep(QFileInfo(path).absoluteFilePath(), old);
    } catch (...) {
        // The save goes on; the user is told once that versions are not kept.
        showCopiesProblem(QStringLiteral("Прежняя версия файла не сохранена: %1")
                              .arg(messageOf(std::current_exception())));
    }
}

void MainWindow::saveQuestionnaireAs(QObject *)
{
    if (!commitPendingTyping())
        return;
    // A confirmed name is the current file name at once, also when writing then fails.
    if (!execute(saveDialog(), m_dialogs, this))
        return;
    m_drafts->setFileName(currentFileName());
    updateFileStatus();
    saveQuestionnaire(nullptr);
}

void MainWindow::exitProgram(QObject *)
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The draft holds what is typed in the focused box too; closing goes on
    // whatever the box makes of it.
    commitPendingTyping();
    m_drafts->flush();
    event->accept();
}

void MainWindow::keepCopiesIn(const QString &stateFolder)
{
    m_drafts->setStore(std::make_unique<DraftStore>(QDir(stateFolder).filePath(u"drafts"_qs)));
    m_drafts->setFileName(currentFileName());
    m_drafts->setOnProblem([this](const QString &why) {
        showCopiesProblem(why.isEmpty()
                              ? QString()
                              : QStringLiteral("Черновик анкеты не сохраняется: %1").arg(why));
    });
    m_versions = std::make_unique<VersionStore>(QDir(stateFolder).filePath(u"versions"_qs));
    const std::vector<StoredCopy> waiting = m_drafts->store()->unclaimed();
    if (waiting.empty())
        return;
    const StoredCopy &newest = waiting.front();
    QString line =
        QStringLiteral("Есть несохранённая анкета: %1, %2")
            .arg(newest.traveller.isEmpty() ? QStringLiteral("без имени") : newest.traveller,
                 newest.time.toString(u"dd.MM.yyyy HH:mm"_qs));
    if (waiting.size() > 1)
        line += QStringLiteral(" (и ещё %1)").arg(waiting.size() - 1);
    builtComponent<QStatusBar>("sbInfo"_component)
        ->showMessage(line + u" — Файл → Восстановить"_qs);
}

void MainWindow::showCopiesProblem(const QString &message)
{
    auto *bar = builtComponent<QStatusBar>("sbInfo"_component);
    if (message.isEmpty()) {
        if (!m_copiesProblem.isEmpty() && bar->currentMessage() == m_copiesProblem)
            bar->clearMessage();
    } else {
        bar->showMessage(message);
    }
    m_copiesProblem = message;
}

void MainWindow::restoreCopy(const StoredCopy &copy)
{
    if (!copy.id.isEmpty() && copy.kind == StoredCopy::Kind::Draft &&
        copy.id == m_drafts->draftId())
        return; // already on screen
    std::unique_ptr<QLockFile> lock;
    if (copy.kind == StoredCopy::Kind::Draft) {
        if (!m_drafts->store() || !(lock = m_drafts->store()->claim(copy.id)))
            throw EFOpenError(
                QStringLiteral("Cannot open file \"%1\". Another running copy keeps it")
                    .arg(QDir::toNativeSeparators(copy.path)));
    }
    // All or nothing, through the loader of Open.
    const QByteArray bytes = readQuestionnaireFile(copy.path);
    m_drafts->flush();
    m_questionnaire.openBytes(bytes);
    dropPendingTyping();
    setActivePage(0);
    if (copy.kind == StoredCopy::Kind::Draft) {
        saveDialog().setFileName(copy.file);
        m_drafts->setFileName(copy.file);
        m_drafts->restoredDraft(copy.id, std::move(lock));
    } else {
        saveDialog().setFileName(QString());
        m_drafts->setFileName(QString());
        m_drafts->replaced(QByteArray());
    }
    updateFileStatus();
}

void MainWindow::updateFileStatus()
{
    m_fileStatus->showFile(currentFileName(), m_drafts->modified());
}

void MainWindow::showAbout(QObject *)
{
    if (m_showAbout)
        m_showAbout();
}

} // namespace anketer
