// The four report lists show their fields' rows; the buttons, the selection
// and the Delete key go to the entry lists of the model.

#include "tests/support/cp1251.h"
#include "model/entry_lists.h"
#include "gui/list_view.h"
#include "tests/gui/window_fixture.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace anketer::testing {
namespace {

// Fills the report lists through their fields, the add button or the entry lists' commands and
// compares what the view's model then gives, cell by cell. Calls on a field start at the data side
// and must show up in the view; clicks and keys start at the window and must reach the field. Rows
// added by a command take their cells from the editors, so a test sets the editors first. A page
// is shown before its widgets are clicked or given the focus.
class ListsTest : public WindowTest {
protected:
    static QStringList rowOf(const QAbstractItemModel *model, int row)
    {
        QStringList cells;
        // The model's column count decides the length, so a row without sub-items still gives one
        // string per column, empty where it has nothing.
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(row, c).data().toString());
        return cells;
    }
};

TEST_F(ListsTest, AListShowsTheRowsOfItsField)
{
    Field &friends = field("lvFriends");
    friends.appendRow(cp1251(u"Петров Пётр"_qs));
    friends.appendSubItem(cp1251(u"01.02.1990"_qs));
    friends.appendRow(cp1251(u"Без даты"_qs)); // a row from a file may lack sub-items
    // Fetched once and read again after each change below, so this same model has to follow the
    // field.
    const QAbstractItemModel *model = get<ReportListView>("lvFriends")->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(rowOf(model, 0), (QStringList{u"Петров Пётр"_qs, u"01.02.1990"_qs}));
    EXPECT_EQ(rowOf(model, 1), (QStringList{u"Без даты"_qs, QString()}));
    // The role holds horizontal and vertical flags together; the mask leaves only the horizontal
    // part to compare.
    EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);

    friends.setRowCaption(1, cp1251(u"Исправлено"_qs));
    EXPECT_EQ(str(model->index(1, 0).data().toString()), "Исправлено");
    friends.deleteRow(0);
    ASSERT_EQ(model->rowCount(), 1);
    friends.clearRows();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ListsTest, TheAddButtonAppendsTheEditorsAsARow)
{
    showPage(3);
    typeText(get("lbedChildName"), u"  Маша "_qs);
    field("seChildChildrenCount").setSpinValue(2);
    QTest::mouseClick(get("bbChildAdd"), Qt::LeftButton);
    const QAbstractItemModel *model = get<ReportListView>("lvChildren")->model();
    ASSERT_EQ(model->rowCount(), 1);
    // The name loses its outer blanks, the untouched date gives the test's today, and the spin
    // value 2 becomes text.
    EXPECT_EQ(rowOf(model, 0), (QStringList{u"Маша"_qs, dateText(testToday(), currentDatePattern()),
                                            QString(), u"2"_qs, u"Нет"_qs}));
    EXPECT_EQ(focusName(), "lbedChildName");
}

TEST_F(ListsTest, PickingARowCopiesItBackAndDeleteAsksFirst)
{
    showPage(6);
    for (const QString &name : {u"Первый"_qs, u"Второй"_qs}) {
        field("lbedFriendName").setText(name);
        window->questionnaire().entryLists().run(indexOf("lvFriends"), ListCommand::Add);
    }
    // Emptied so that the name seen after the click can only come from the picked row, not from
    // the last Add.
    field("lbedFriendName").setText(QString());
    auto *view = get<ReportListView>("lvFriends");
    // Item views take mouse events on their viewport, and visualRect is in viewport coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(field("lvFriends").selectedIndex(), 1);
    EXPECT_EQ(str(get<QLineEdit>("lbedFriendName")->text()), "Второй");

    // The answer must be ready before the key, as the question is asked while the key is handled.
    dialogs.answers = {true};
    view->setFocus();
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dialogs.questions, QStringList{u"Удалить эту запись? | Удаление!"_qs});
    ASSERT_EQ(view->model()->rowCount(), 1);
    // One row is left, but the selection does not move on to it, neither in the view nor in the
    // field.
    EXPECT_EQ(view->selectedRow(), -1);
    EXPECT_EQ(field("lvFriends").selectedIndex(), -1);
    // Deleting copies nothing back.
    EXPECT_EQ(str(get<QLineEdit>("lbedFriendName")->text()), "Второй");
}

TEST_F(ListsTest, OpeningAFileShowsItsRows)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("rows.sha"));
    showPage(7);
    // The editors are untouched, so each row starts with today's date, which is checked again
    // after the reload.
    for (int i = 0; i < 3; ++i)
        window->questionnaire().entryLists().run(indexOf("lvCountries"), ListCommand::Add);
    dialogs.files = {file};
    window->saveQuestionnaireAs(nullptr);
    // Emptied first, so the three rows found later come from the file.
    window->questionnaire().newQuestionnaire();
    ASSERT_EQ(get<ReportListView>("lvCountries")->model()->rowCount(), 0);

    dialogs.files = {file};
    window->openQuestionnaire(nullptr);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const QAbstractItemModel *model = get<ReportListView>("lvCountries")->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->columnCount(), 6);
    EXPECT_EQ(rowOf(model, 2).at(0), dateText(testToday(), currentDatePattern()));
    // Page 7 was showing before, so index 0 means the window went back to the first page.
    EXPECT_EQ(window->activePageIndex(), 0);
}

} // namespace
} // namespace anketer::testing
