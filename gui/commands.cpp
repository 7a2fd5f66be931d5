// The document commands: New, Open, Save, Save As, Exit, and About.

#include "gui/dialogs.h"
#include "gui/field_widgets.h"
#include "gui/main_window.h"
#include "model/document_file.h"

#include <QApplication>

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

bool TfmSchengenAgreement::commitPendingTyping()
{
    if (auto *picker = focusedEditor<DatePicker>(*this))
        return picker->commitTyping();
    if (auto *spin = focusedEditor<SpinEdit>(*this))
        spin->commitTyping();
    return true;
}

void TfmSchengenAgreement::dropPendingTyping()
{
    if (auto *picker = focusedEditor<DatePicker>(*this))
        picker->dropTyping();
    if (auto *spin = focusedEditor<SpinEdit>(*this))
        spin->dropTyping();
}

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
    dropPendingTyping();
    setActivePage(0);
}

void TfmSchengenAgreement::miOpenClick(QObject *)
{
    FileDialog &dialog = openDialog();
    if (!execute(dialog, m_dialogs, this))
        return;
    openFile(dialog.fileName());
}

void TfmSchengenAgreement::openFile(const QString &path)
{
    // All or nothing: a file that cannot be read or would not load leaves the
    // questionnaire, the page and the current file name as they were, so the
    // next Save cannot write a half-loaded questionnaire over a good file.
    const QByteArray bytes = readQuestionnaireFile(path);
    m_questionnaire.openBytes(bytes); // runs New without a question first
    dropPendingTyping();
    setActivePage(0);
    saveDialog().setFileName(path);
}

void TfmSchengenAgreement::miSaveClick(QObject *)
{
    if (!commitPendingTyping())
        return;
    const QString path = currentFileName();
    if (path.isEmpty()) {
        miSaveAsClick(nullptr);
        return;
    }
    // The old file is replaced only by a complete new one.
    writeFileAtomically(path, m_questionnaire.saveBytes());
}

void TfmSchengenAgreement::miSaveAsClick(QObject *)
{
    if (!commitPendingTyping())
        return;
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
