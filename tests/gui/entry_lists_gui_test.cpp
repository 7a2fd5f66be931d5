// The entry lists as the user works them: the buttons move the focus first,
// Delete asks, the Delete key deletes whatever modifiers are held, and every
// change of a row's selection copies that row back into the editors: the row
// losing the selection first, the row gaining it last. The focus moving in or
// out of a list copies nothing.

#include "gui/list_view.h"
#include "model/entry_lists.h"
#include "tests/gui/window_fixture.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>

namespace anketer::testing {
namespace {

// Rows are added through the editors' fields and the list command, while picking and deleting go
// through real mouse and key events. Tests compare the questionnaire's field with the widget, so
// both sides of the binding are checked.
class EntryListsGuiTest : public WindowTest {
protected:
    EntryLists &lists() { return window->questionnaire().entryLists(); }
    ReportListView *view(const char *name) const { return get<ReportListView>(name); }

    // Takes the same way as a user's entry, editor first and then Add, but without a button click.
    // The name stays subject to the rule that blanks add no row.
    void addFriend(const QString &name)
    {
        field("lbedFriendName").setText(name);
        lists().run(indexOf("lvFriends"), ListCommand::Add);
    }
    // The three values land in different columns of the new row: the name in column 0, the count
    // in column 3 and the tick, as "Да", in column 4.
    void addChild(const QString &name, int children, bool withYou)
    {
        field("lbedChildName").setText(name);
        field("seChildChildrenCount").setSpinValue(children);
        field("chbxChildWithYou").setChecked(withYou);
        lists().run(indexOf("lvChildren"), ListCommand::Add);
    }
    // Column 0 is the row's caption and the sub-items follow it, so sub-item 2 of a row is found
    // in cell 3.
    static QStringList rowOf(const ReportListView *list, int row)
    {
        QStringList cells;
        const QAbstractItemModel *model = list->model();
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(row, c).data().toString());
        return cells;
    }
    // The click goes to the viewport because visualRect gives viewport coordinates. A failed
    // assertion returns from this helper alone and the calling test goes on, so the checks after
    // it may fail as well.
    static void clickRow(ReportListView *list, int row)
    {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Below the last row, inside the list.
    static void clickEmptyArea(ReportListView *list)
    {
        // Needs at least one row: in an empty list the index of the last row would be invalid and
        // its rectangle empty.
        const int rows = list->model()->rowCount();
        const QRect last = list->visualRect(list->model()->index(rows - 1, 0));
        // One row height under the last row. With rows 20 pixels high from y = 0, the second of
        // two rows ends at 39 and the click goes to 59, where a third row would be. The two
        // assertions after this make sure that the point is inside the list and on no row.
        const QPoint below(last.left() + 5, last.bottom() + last.height());
        ASSERT_LT(below.y(), list->viewport()->height());
        ASSERT_FALSE(list->indexAt(below).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    }
    QString text(const char *name) const { return get<QLineEdit>(name)->text(); }
};

TEST_F(EntryListsGuiTest, TheButtonsMoveTheFocusFirstAndDeleteMovesNone)
{
    // Add and Edit take the focus to the first editor of the entry even when they change nothing,
    // while Delete leaves it on the button clicked.
    const struct {
        int page;
        const char *list;
        const char *button;
        const char *focusAfter;
        int rowsAfter; // a name of blanks adds no row; the trips have no name
    } cases[] = {
        {3, "lvChildren", "bbChildAdd", "lbedChildName", 0},
        {3, "lvChildren", "bbChildEdit", "lbedChildName", 0},
        {3, "lvChildren", "bbChildDelete", "bbChildDelete", 0},
        {4, "lvBrothers", "bbBrotherAdd", "lbedBrotherName", 0},
        {4, "lvBrothers", "bbBrotherEdit", "lbedBrotherName", 0},
        {4, "lvBrothers", "bbBrotherDelete", "bbBrotherDelete", 0},
        {6, "lvFriends", "bbFriendAdd", "lbedFriendName", 0},
        {6, "lvFriends", "bbFriendEdit", "lbedFriendName", 0},
        {6, "lvFriends", "bbFriendDelete", "bbFriendDelete", 0},
        {7, "lvCountries", "bbCountryAdd", "dtpVisaStart", 1},
        {7, "lvCountries", "bbCountryEdit", "dtpVisaStart", 0},
        {7, "lvCountries", "bbCountryDelete", "bbCountryDelete", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Adding a trip succeeds, as its rowsAfter of 1 says. Without this the row would still be
        // there for the two country cases that follow and expect 0.
        field("lvCountries").clearRows();
        for (const char *name : {"lbedChildName", "lbedBrotherName", "lbedFriendName"})
            field(name).setText(u" \t  "_qs);
        showPage(c.page);
        // The focus starts in the list, so a button that left it there would be noticed.
        view(c.list)->setFocus();
        QTest::mouseClick(get(c.button), Qt::LeftButton);
        EXPECT_EQ(str(focusName()), c.focusAfter);
        EXPECT_EQ(view(c.list)->model()->rowCount(), c.rowsAfter);
        EXPECT_TRUE(dialogs.questions.isEmpty()); // nothing selected: no question
        EXPECT_TRUE(dialogs.errors.isEmpty());
    }
}

// A button reached by Tab is pressed by Enter or Space as by a click.
TEST_F(EntryListsGuiTest, AFocusedButtonIsPressedByEnterAndSpace)
{
    showPage(6);
    // Key_Return is the main Enter key and Key_Enter the one on the keypad; Qt reports them as
    // different keys.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        // The list is not emptied between the rounds, so the count is compared with the one just
        // before the press.
        const int rows = view("lvFriends")->model()->rowCount();
        field("lbedFriendName").setText(u"Друг"_qs);
        QWidget *add = get("bbFriendAdd");
        // Has to be repeated in each round, because the press before it moved the focus to the
        // name editor.
        add->setFocus();
        QTest::keyClick(add, key);
        EXPECT_EQ(view("lvFriends")->model()->rowCount(), rows + 1);
        EXPECT_EQ(focusName(), "lbedFriendName");
    }
}

TEST_F(EntryListsGuiTest, EditRewritesThePickedRowFromTheEditorsAsCorrected)
{
    showPage(3);
    addChild(u"Первый"_qs, 1, true);
    addChild(u"Второй"_qs, 2, false);
    ReportListView *children = view("lvChildren");
    // Kept to show that Edit rewrites the picked row and leaves its neighbour alone.
    const QStringList second = rowOf(children, 1);
    clickRow(children, 0);
    ASSERT_EQ(str(text("lbedChildName")), "Первый");

    // Correcting an editor takes the focus from the list, which copies nothing.
    auto *count = get<QSpinBox>("seChildChildrenCount");
    count->setFocus();
    // The typed 5 has to replace the 1 that the click copied back; without the selection it would
    // be added to that digit.
    count->selectAll();
    typeText(count, u"5"_qs);
    QTest::mouseClick(get("bbChildEdit"), Qt::LeftButton);
    EXPECT_EQ(focusName(), "lbedChildName");
    EXPECT_EQ(rowOf(children, 0).at(3), u"5"_qs);
    EXPECT_EQ(rowOf(children, 0).at(4), u"Да"_qs);
    EXPECT_EQ(rowOf(children, 1), second);
    EXPECT_EQ(children->selectedRow(), 0);
    // Still 5 and not the row's old 1: neither leaving the list nor pressing Edit copied the row
    // back over the correction.
    EXPECT_EQ(count->value(), 5);

    // A name of blanks: nothing is rewritten, not even the other columns.
    field("lbedChildName").setText(QString());
    typeText(get("lbedChildName"), u"   "_qs);
    // The tick now differs from the row's "Да", so a rewrite that skipped just the blank name
    // would show in column 4.
    field("chbxChildWithYou").setChecked(false);
    QTest::mouseClick(get("bbChildEdit"), Qt::LeftButton);
    EXPECT_EQ(rowOf(children, 0).at(0), u"Первый"_qs);
    EXPECT_EQ(rowOf(children, 0).at(4), u"Да"_qs);
    EXPECT_EQ(focusName(), "lbedChildName");
}

TEST_F(EntryListsGuiTest, DeleteAsksAndDeletesThePickedRowOnYes)
{
    showPage(6);
    addFriend(u"Первый"_qs);
    addFriend(u"Второй"_qs);
    ReportListView *friends = view("lvFriends");
    clickRow(friends, 0);

    // The answers are used up in order: the first click is told No and must change nothing, the
    // second is told Yes.
    dialogs.answers = {false, true};
    QTest::mouseClick(get("bbFriendDelete"), Qt::LeftButton);
    EXPECT_EQ(dialogs.questions, QStringList{u"Удалить эту запись? | Удаление!"_qs});
    EXPECT_EQ(friends->model()->rowCount(), 2);
    EXPECT_EQ(friends->selectedRow(), 0);

    QTest::mouseClick(get("bbFriendDelete"), Qt::LeftButton);
    EXPECT_EQ(dialogs.questions.size(), 2);
    // An assertion, since the next check reads row 0.
    ASSERT_EQ(friends->model()->rowCount(), 1);
    EXPECT_EQ(rowOf(friends, 0).at(0), u"Второй"_qs);
    // The second row moves up to index 0 but does not inherit the selection.
    EXPECT_EQ(field("lvFriends").selectedIndex(), -1);
    EXPECT_EQ(friends->selectedRow(), -1);
    EXPECT_EQ(focusName(), "bbFriendDelete");
    // The editor ends up with the text of the deleted row, not with that of the row that took its
    // place.
    EXPECT_EQ(str(text("lbedFriendName")), "Первый");
}

TEST_F(EntryListsGuiTest, TheDeleteKeyDeletesWhateverModifiersAreHeld)
{
    showPage(6);
    ReportListView *friends = view("lvFriends");
    const Qt::KeyboardModifiers held[] = {
        Qt::NoModifier,      Qt::ShiftModifier,
        Qt::ControlModifier, Qt::AltModifier,
        Qt::KeypadModifier,  Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
    };
    for (const Qt::KeyboardModifiers modifiers : held) {
        SCOPED_TRACE(int(modifiers));
        // Each round deletes the row it added, so the new one is at index 0 again.
        addFriend(u"Удаляемый"_qs);
        clickRow(friends, 0);
        ASSERT_EQ(focusName(), "lvFriends");
        dialogs.questions.clear();
        dialogs.answers = {true};
        // Press and release are sent apart so that the row can be seen to go on the press, before
        // the key is let go.
        QTest::keyPress(friends, Qt::Key_Delete, modifiers);
        EXPECT_EQ(dialogs.questions, QStringList{u"Удалить эту запись? | Удаление!"_qs});
        EXPECT_EQ(friends->model()->rowCount(), 0);
        QTest::keyRelease(friends, Qt::Key_Delete, modifiers);
    }

    // Other keys are the list's own; with no row picked the Delete key asks nothing.
    addFriend(u"Остается"_qs);
    clickRow(friends, 0);
    dialogs.questions.clear();
    for (const Qt::Key other : {Qt::Key_Backspace, Qt::Key_Insert, Qt::Key_Period})
        QTest::keyClick(friends, other);
    // Takes the selection away and leaves the focus in the list, so the Delete key that follows
    // reaches the list with no row picked.
    clickEmptyArea(friends);
    QTest::keyClick(friends, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(friends->model()->rowCount(), 1);
}

TEST_F(EntryListsGuiTest, AClickOnARowCopiesBackTheRowLeftFirstAndThePickedRowLast)
{
    showPage(3);
    addChild(u"Первый"_qs, 1, true);
    addChild(u"Второй"_qs, 3, false);
    ReportListView *children = view("lvChildren");
    clickRow(children, 0);
    EXPECT_EQ(str(text("lbedChildName")), "Первый");
    EXPECT_EQ(get<QSpinBox>("seChildChildrenCount")->value(), 1);
    EXPECT_TRUE(get<QCheckBox>("chbxChildWithYou")->isChecked());

    // QLineEdit emits textChanged just when the text differs. With "Первый" still in the editor,
    // copying the left row back would go unseen and the spy would count one change instead of two.
    field("lbedChildName").setText(u"Исправлено"_qs);
    QSignalSpy shown(get<QLineEdit>("lbedChildName"), &QLineEdit::textChanged);
    clickRow(children, 1);
    // The order shows in the signals: the left row's "Первый" comes first, then the picked row's
    // "Второй", which therefore stays in the editors.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(str(shown.at(0).at(0).toString()), "Первый");
    EXPECT_EQ(str(shown.at(1).at(0).toString()), "Второй");
    EXPECT_EQ(get<QSpinBox>("seChildChildrenCount")->value(), 3);
    EXPECT_FALSE(get<QCheckBox>("chbxChildWithYou")->isChecked());
    EXPECT_EQ(field("lvChildren").selectedIndex(), 1);
    EXPECT_EQ(focusName(), "lvChildren");
}

TEST_F(EntryListsGuiTest, EachFailingCopyBackHasItsOwnErrorBoxInOrder)
{
    showPage(3);
    addChild(u"Первый"_qs, 1, true);
    addChild(u"Второй"_qs, 3, false);
    Field &list = field("lvChildren");
    // Written straight into the rows, past the editors, so that copying back meets values it
    // cannot convert. Sub-items count from 0 after the caption.
    list.setRowSubItem(0, 0, "30.02.1990"); // the birth date no calendar has
    list.setRowSubItem(1, 2, "3a");         // the count of children
    ReportListView *children = view("lvChildren");
    const QString date = u"'30.02.1990' is not a valid date. | "_qs + applicationTitle();
    const QString count = u"'3a' is not a valid integer value. | "_qs + applicationTitle();
    // The first click finds nothing selected, so row 0 alone is copied and gives the date error.
    // The second leaves row 0 and picks row 1: date, then count. The third goes back and gives
    // them in reverse.
    const struct {
        int row;
        QStringList errors; // the row left first, then the row picked
    } clicks[] = {
        {0, {date}},
        {1, {date, count}},
        {0, {count, date}},
    };
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.row);
        dialogs.errors.clear();
        clickRow(children, click.row);
        EXPECT_EQ(dialogs.errors, click.errors);
        // A failed copy does not hold the selection back; it still moves to the clicked row.
        EXPECT_EQ(list.selectedIndex(), click.row);
    }
}

TEST_F(EntryListsGuiTest, TheArrowKeysCopyBackAsTheSelectionMoves)
{
    showPage(6);
    for (const QString &name : {u"Первый"_qs, u"Второй"_qs, u"Третий"_qs})
        addFriend(name);
    ReportListView *friends = view("lvFriends");
    clickRow(friends, 1);

    // At either end of the list the key changes no selection, so nothing is copied and
    // "Исправлено" stays in the editor.
    const struct {
        Qt::Key key;
        QStringList copiedBack; // into the name editor, set to "Исправлено" first
        int selectedAfter;
    } steps[] = {
        {Qt::Key_Up, {u"Второй"_qs, u"Первый"_qs}, 0},
        {Qt::Key_Up, {}, 0}, // the first row: the selection stays
        {Qt::Key_Down, {u"Первый"_qs, u"Второй"_qs}, 1},
        {Qt::Key_End, {u"Второй"_qs, u"Третий"_qs}, 2},
        {Qt::Key_Down, {}, 2},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.key);
        // A text that no row has makes both copies visible. After Up the editor holds "Первый",
        // and the first copy of the next Down is that same text, which would emit no signal.
        field("lbedFriendName").setText(u"Исправлено"_qs);
        QSignalSpy shown(get<QLineEdit>("lbedFriendName"), &QLineEdit::textChanged);
        QTest::keyClick(friends, step.key);
        QStringList texts;
        for (const QList<QVariant> &signal : shown)
            texts.append(signal.at(0).toString());
        EXPECT_EQ(texts, step.copiedBack);
        EXPECT_EQ(field("lvFriends").selectedIndex(), step.selectedAfter);
        EXPECT_EQ(friends->selectedRow(), step.selectedAfter);
    }
}

TEST_F(EntryListsGuiTest, AClickOnTheEmptyAreaCopiesBackTheRowThatLostTheSelection)
{
    showPage(6);
    addFriend(u"Первый"_qs);
    addFriend(u"Второй"_qs);
    ReportListView *friends = view("lvFriends");
    clickRow(friends, 1);
    field("lbedFriendName").setText(u"Исправлено"_qs);

    clickEmptyArea(friends);
    // Here a row loses the selection and none gains it, so one copy is made and the lost row's
    // text stays.
    EXPECT_EQ(str(text("lbedFriendName")), "Второй");
    EXPECT_EQ(field("lvFriends").selectedIndex(), -1);
    EXPECT_EQ(friends->selectedRow(), -1);

    // No row loses anything the second time.
    field("lbedFriendName").setText(u"Исправлено"_qs);
    // Nothing is selected any more, so this click changes no row's state and the typed text
    // survives.
    clickEmptyArea(friends);
    EXPECT_EQ(str(text("lbedFriendName")), "Исправлено");
}

TEST_F(EntryListsGuiTest, TheFocusMovingInOrOutOfAListCopiesNothing)
{
    showPage(6);
    addFriend(u"Первый"_qs);
    addFriend(u"Второй"_qs);
    ReportListView *friends = view("lvFriends");
    clickRow(friends, 0);

    auto *name = get<QLineEdit>("lbedFriendName");
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    ASSERT_EQ(focusName(), "lbedFriendName");
    name->selectAll();
    // Differs from the text of either row, so a copy made by the focus moves below would overwrite
    // it and be noticed.
    typeText(name, u"Иной"_qs);

    QTest::keyClick(name, Qt::Key_Backtab, Qt::ShiftModifier); // round to the list
    ASSERT_EQ(focusName(), "lvFriends");
    EXPECT_EQ(str(name->text()), "Иной");
    // Tab leads from the list round to the name editor, the reverse of the step before, so leaving
    // the list is tried by key as well as by mouse.
    QTest::keyClick(friends, Qt::Key_Tab);
    ASSERT_EQ(focusName(), "lbedFriendName");
    EXPECT_EQ(str(name->text()), "Иной");
    // A click on the row already picked changes no row's state either.
    clickRow(friends, 0);
    EXPECT_EQ(str(name->text()), "Иной");
    EXPECT_EQ(field("lvFriends").selectedIndex(), 0);
}

} // namespace
} // namespace anketer::testing
