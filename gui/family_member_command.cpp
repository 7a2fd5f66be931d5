/*
 * Adds a menu command that turns the questionnaire on screen into a new one for a relative. Shared
 * values are read into locals, New clears the form, and the values are then written back, so every
 * read must come before the clearing. It also builds the file name that the save dialog offers
 * later.
 */
#include "gui/family_member_command.h"

#include "export/transliteration.h"
#include "gui/dialogs.h"
#include "gui/document_commands.h"
#include "gui/error_guard.h"
#include "model/catalogue.h"
#include "model/component_name.h"
#include "model/draft_keeper.h"
#include "model/questionnaire.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace anketer {

namespace {

// The item of cbxFamilyStatus that says the traveller is married.
constexpr int Married = 1;

void startFamilyMember(QWidget &window, Questionnaire &questionnaire, DocumentCommands &documents,
                       Dialogs &dialogs)
{
    // Typing still pending in the focused box must reach the fields before they are read below; a
    // refusal leaves the questionnaire as it is.
    if (!documents.commitPendingTyping())
        return;
    // Only what is not in a file yet can be lost; the draft keeper knows
    // once it has compared.
    documents.drafts().flush();
    if (documents.drafts().modified() &&
        !dialogs.askYesNo(QStringLiteral("Текущая анкета не сохранена. Начать анкету члена семьи?"),
                          QStringLiteral("Анкета члена семьи"), &window))
        return;

    std::vector<std::pair<int, QString>> kept;
    // Stays -1 when no entry is marked Suggested; with several, the last one wins.
    int suggested = -1;
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.family == FamilyShare::None)
            continue;
        const int index = indexOf(entry.name);
        kept.emplace_back(index, questionnaire.component(index).text());
        if (entry.family == FamilyShare::Suggested)
            suggested = index;
    }
    const bool married = questionnaire.field("cbxFamilyStatus"_component).itemIndex() == Married;
    // Simplifying drops the stray space when surname or name is empty.
    const QString traveller = (questionnaire.field("lbedSurname"_component).text() + u' ' +
                               questionnaire.field("lbedName"_component).text())
                                  .simplified();
    const double birthday = questionnaire.field("dtpBirthday"_component).date();
    const QString current = documents.currentFileName();
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();

    // With no sender New does not ask, as the question was already put above.
    documents.newQuestionnaire(nullptr);
    // No current file: the next Save asks for a name.
    documents.saveDialog().setFileName({});
    documents.drafts().setFileName({});
    for (const auto &[index, text] : kept)
        questionnaire.component(index).setText(text);
    if (married) {
        questionnaire.field("lbedPartnerName"_component).setText(traveller);
        questionnaire.field("dtpPartnerBirthday"_component).setDate(birthday);
    }
    // The name is worked out when the suggestion is called, so it uses what has been typed for the
    // new traveller by then. The folder is captured by value because the local ends here, the
    // questionnaire by reference.
    if (!folder.isEmpty())
        documents.saveDialog().setSuggestion([folder, &questionnaire] {
            return suggestedFileName(folder, questionnaire.field("lbedSurname"_component).text(),
                                     questionnaire.field("lbedName"_component).text());
        });
    documents.updateFileStatus();

    // Once the menu has closed and given the focus back to where it was.
    const char *first = catalogue()[size_t(suggested >= 0 ? suggested : 0)].name;
    // With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, &window, [&window, &questionnaire, first] {
        questionnaire.ui().setFocusTo(questionnaire.field(first));
        // The kept surname is only offered: typing replaces it.
        if (auto *edit = window.findChild<QLineEdit *>(QString::fromLatin1(first)))
            edit->selectAll();
    });
}

} // namespace

QString suggestedFileName(const QString &folder, const QString &surname, const QString &name)
{
    QString base;
    // Each run of other characters becomes one hyphen, and none is put at the start: "smirnov-
    // artem" gives "smirnov-artem", since the space finds a hyphen already there.
    for (const QChar c : toLatin((surname + u' ' + name).simplified()).toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            base += c;
        else if (!base.isEmpty() && !base.endsWith(u'-'))
            base += u'-';
    }
    while (base.endsWith(u'-'))
        base.chop(1);
    const QDir dir(folder);
    // The closing slash marks this as a folder with no file name.
    if (base.isEmpty())
        return dir.absolutePath() + u'/';
    QString file = dir.absoluteFilePath(base + QStringLiteral(".sha"));
    // With "smirnov-artem.sha" and "smirnov-artem-2.sha" present, number 2 is tried and found
    // taken, and "smirnov-artem-3.sha" is returned.
    for (int number = 2; QFileInfo::exists(file); ++number)
        file = dir.absoluteFilePath(base + QStringLiteral("-%1.sha").arg(number));
    return file;
}

QAction *addFamilyMemberCommand(QMenu &menu, QAction *separator, QWidget &window,
                                Questionnaire &questionnaire, DocumentCommands &documents,
                                ErrorGuard &guard, Dialogs &dialogs)
{
    auto *action = new QAction(QStringLiteral("Анкета члена &семьи..."), &window);
    action->setObjectName(QStringLiteral("miFamilyMember"));
    menu.insertAction(separator, action);
    // The handler captures references, so the objects passed in must outlive the window or at
    // least its last trigger of this action.
    QObject::connect(action, &QAction::triggered, &window,
                     [&window, &questionnaire, &documents, &guard, &dialogs] {
                         guard.run(
                             [&] { startFamilyMember(window, questionnaire, documents, dialogs); });
                     });
    return action;
}

} // namespace anketer
