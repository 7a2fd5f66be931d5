// F7 with the family: where the folder of the questionnaire's file holds
// questionnaires of its family, the findings window offers "Проверить вместе
// с семьёй" and lists what the files disagree on, each finding with its file;
// Enter on one in this file goes to its field, on one in another file only
// says which file to open.

#include "gui/document_commands.h"
#include "gui/findings_window.h"
#include "model/questionnaire.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/json_fields.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace anketer::testing {
namespace {

using namespace Qt::StringLiterals;

class FamilyCheckWindowTest : public WindowTest {
protected:
    // A questionnaire of the family, changed as given, saved in the folder.
    QString write(const char *name, const std::function<void(Questionnaire &)> &change = {})
    {
        Questionnaire questionnaire;
        questionnaire.newQuestionnaire();
        fillFromJsonFile(
            questionnaire,
            QStringLiteral(ANKETER_TEST_DATA "/family/%1.json").arg(QLatin1StringView(name)));
        if (change)
            change(questionnaire);
        const QString path = folder.filePath(QLatin1StringView(name) + u".sha"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(questionnaire.saveBytes());
        return path;
    }
    FindingsWindow *pressF7()
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_F7);
        auto *findings = window->findChild<FindingsWindow *>();
        EXPECT_NE(findings, nullptr);
        if (findings) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(findings));
        }
        return findings;
    }
    static QPushButton *familyButton(const FindingsWindow &findings)
    {
        return findings.findChild<QPushButton *>(u"btnCheckFamily"_s);
    }

    QTemporaryDir folder;
};

TEST_F(FamilyCheckWindowTest, TheFamilyIsOfferedOnlyWhereTheFolderHoldsIt)
{
    // No file: no folder to look in.
    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    ASSERT_NE(familyButton(*findings), nullptr);
    EXPECT_TRUE(familyButton(*findings)->isHidden());

    // A file beside questionnaires of strangers only.
    const QString wife = write("smirnova");
    write("smirnov", [](Questionnaire &q) {
        q.field("lbedSurname").setText(u"Орлов"_s);
        q.field("lbedPartnerName").setText(u"Орлова Марина"_s);
        q.field("lvChildren").clearRows();
    });
    window->documents().openFile(wife);
    findings = pressF7();
    EXPECT_TRUE(familyButton(*findings)->isHidden());

    // The son's questionnaire names her as his mother.
    write("smirnov-artem");
    findings = pressF7();
    EXPECT_FALSE(familyButton(*findings)->isHidden());
}

TEST_F(FamilyCheckWindowTest, EachFindingSaysItsFileAndEnterLeadsOnlyWithinThisOne)
{
    const QString wife = write("smirnova");
    // The husband gives her birth date a day late; the son his father's a year early.
    write("smirnov",
          [](Questionnaire &q) { q.field("dtpPartnerBirthday").setDay(QDate(1988, 5, 22)); });
    write("smirnov-artem",
          [](Questionnaire &q) { q.field("dtpFatherBirthday").setDay(QDate(1985, 9, 2)); });
    window->documents().openFile(wife);
    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    QPushButton *family = familyButton(*findings);
    ASSERT_FALSE(family->isHidden());
    family->setFocus();
    QTest::keyClick(family, Qt::Key_Space);

    const QTreeWidgetItem *check = findings->list()->topLevelItem(0);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->text(0).contains(u"вместе с семьёй (smirnov-artem.sha, smirnov.sha)"_s))
        << str(check->text(0));
    ASSERT_EQ(check->childCount(), 2);
    // The pairs of files in the folder's order: the son's with his father's, then the husband's
    // with hers.
    const QTreeWidgetItem *elsewhere = check->child(0);
    const QTreeWidgetItem *here = check->child(1);
    EXPECT_EQ(here->text(0), u"smirnova.sha, Информация"_s);
    EXPECT_EQ(here->text(1), u"Дата рождения"_s);
    EXPECT_TRUE(
        here->text(2).contains(u"smirnov.sha, page 4 \"Дата рождения\" супруга: 22.05.1988; "
                               u"smirnova.sha, page 1 \"Дата рождения\": 21.05.1988"_s))
        << str(here->text(2));
    EXPECT_EQ(elsewhere->text(0), u"smirnov-artem.sha, Родители"_s);
    EXPECT_EQ(elsewhere->text(1), u"Дата рождения отца"_s);

    // Enter on the finding in another file: nothing opens, the window says which file.
    findings->list()->setCurrentItem(const_cast<QTreeWidgetItem *>(elsewhere));
    findings->list()->setFocus();
    QTest::keyClick(findings->list(), Qt::Key_Return);
    EXPECT_EQ(window->documents().currentFileName(), wife);
    const auto *detail = findings->findChild<QLabel *>(u"lbFindingDetail"_s);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->text().contains(u"«smirnov-artem.sha»"_s)) << str(detail->text());
    EXPECT_EQ(dialogs.fileRequests.size(), 0u);

    // Enter on the one in this file goes to its field.
    showPage(5);
    findings->list()->setCurrentItem(const_cast<QTreeWidgetItem *>(here));
    QTest::keyClick(findings->list(), Qt::Key_Return);
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(window->focusWidget(), window->component<QWidget>("dtpBirthday"));
}

} // namespace
} // namespace anketer::testing
