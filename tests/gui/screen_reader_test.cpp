// The window as a screen reader user meets it, with accessibility on: a key
// acts once although the accessibility bridge holds key events back and hands
// them in again; text fields, date boxes, drop-down lists and lists say what
// they show; the About window's links are reached from the keyboard.

#include "gui/about_window.h"
#include "gui/announcement.h"
#include "gui/date_picker.h"
#include "gui/list_view.h"
#include "gui/list_view_accessible.h"
#include "model/date_text.h"
#include "tests/gui/window_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace anketer::testing {
namespace {

// Accessibility on, as when a screen reader starts: the window completes
// itself for it. (The headless platform has no bridge that would pass Qt's
// events on; what a screen reader hears of them is checked with Orca by
// scripts/orca_transcript.sh.)
class AccessibilityOn {
public:
    AccessibilityOn() { QAccessible::setActive(true); }
    ~AccessibilityOn() { QAccessible::setActive(false); }
    AccessibilityOn(const AccessibilityOn &) = delete;
    AccessibilityOn &operator=(const AccessibilityOn &) = delete;
};

// What the AT-SPI bridge does with the keyboard: every key event the window
// system delivers is held back while a screen reader is asked whether it
// wants it, and is then posted again to where it was going. Installed after
// the window, so asked before the window's own filters, as the bridge is.
class KeyRelay final : public QObject {
public:
    KeyRelay() { qApp->installEventFilter(this); }
    ~KeyRelay() override { qApp->removeEventFilter(this); }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (!m_enabled || !event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        QCoreApplication::postEvent(
            target, new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                  key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                  key->isAutoRepeat(), key->count()));
        return true;
    }

private:
    bool m_enabled = true;
};

class ScreenReaderTest : public WindowTest {
protected:
    // A key pressed on the keyboard: through the window system to the
    // window, then whatever the bridge hands in again.
    void keyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    AccessibilityOn accessibility;

    static QAccessibleInterface *accessible(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }
};

TEST_F(ScreenReaderTest, AKeyHeldBackAndHandedInAgainActsOnce)
{
    KeyRelay bridge;
    get("lbedSurname")->setFocus();
    keyboard(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 1);
    keyboard(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 2);
    keyboard(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->activePageIndex(), 1);
    // After a Tab page advance, Ctrl+Tab's release lands in the first fields
    // of pages 3, 6 and 1 and steps no further there, as without a screen
    // reader: the pages shown are the same either way.
    const auto pagesAfterAnAdvance = [this] {
        showPage(0);
        get("cbxFamilyStatus")->setFocus();
        keyboard(Qt::Key_Tab);
        std::vector<int> pages{window->activePageIndex()};
        for (int press = 0; press < 6; ++press) {
            keyboard(Qt::Key_Tab, Qt::ControlModifier);
            pages.push_back(window->activePageIndex());
        }
        return pages;
    };
    const std::vector<int> relayed = pagesAfterAnAdvance();
    EXPECT_EQ(relayed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    {
        // Without the bridge.
        bridge.setEnabled(false);
        EXPECT_EQ(pagesAfterAnAdvance(), relayed);
        bridge.setEnabled(true);
    }

    // The controls' own keys.
    showPage(0);
    get("chbxArmy")->setFocus();
    keyboard(Qt::Key_Space);
    EXPECT_TRUE(field("chbxArmy").checked());
    auto *status = get<QComboBox>("cbxFamilyStatus");
    status->setFocus();
    keyboard(Qt::Key_Down);
    EXPECT_EQ(status->currentIndex(), 1);
    get("lbedSurname")->setFocus();
    keyboard(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "lbedName");
}

// A screen reader reads a text by its attribute runs: each must cover the
// whole text, or the last letter goes missing or the text is read twice.
TEST_F(ScreenReaderTest, TextsAreOneRunAndReadWhole)
{
    auto *surname = get<QLineEdit>("lbedSurname");
    surname->setFocus();
    typeText(surname, u"Иванов"_qs);
    auto *status = get<QComboBox>("cbxFamilyStatus");
    status->setCurrentIndex(1);

    const struct {
        QWidget *control;
        QString text;
    } cases[] = {{surname, u"Иванов"_qs}, {status, u"замужем/женат"_qs}};
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.control->objectName()));
        QAccessibleTextInterface *text = accessible(c.control)->textInterface();
        ASSERT_NE(text, nullptr);
        const int count = text->characterCount();
        ASSERT_EQ(count, c.text.size());
        EXPECT_EQ(text->text(0, count), c.text);
        for (int offset = 0; offset <= count; ++offset) {
            int start = -2, end = -2;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << "offset " << offset;
            EXPECT_EQ(end, count) << "offset " << offset;
        }
    }

    // Tab back into the box selects its text, which is read as selected.
    keyboard(Qt::Key_Tab);
    keyboard(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "lbedSurname");
    QAccessibleTextInterface *text = accessible(surname)->textInterface();
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), u"Иванов"_qs);
    EXPECT_EQ(accessible(surname)->text(QAccessible::Value), u"Иванов"_qs);
    EXPECT_TRUE(accessible(surname)->state().editable);
    EXPECT_EQ(accessible(surname)->role(), QAccessible::EditableText);

    // The closed list's text is its choice, selected as a whole: a screen
    // reader reads a new choice that comes in selected.
    QAccessibleTextInterface *chosen = accessible(status)->textInterface();
    ASSERT_EQ(chosen->selectionCount(), 1);
    chosen->selection(0, &start, &end);
    EXPECT_EQ(chosen->text(start, end), u"замужем/женат"_qs);
}

// What a screen reader writes into a text box goes in as typing does, and so
// reaches the questionnaire.
TEST_F(ScreenReaderTest, TextWrittenThroughTheInterfaceIsSaved)
{
    auto *surname = get<QLineEdit>("lbedSurname");
    surname->setFocus();
    QAccessibleEditableTextInterface *edit = accessible(surname)->editableTextInterface();
    ASSERT_NE(edit, nullptr);
    edit->insertText(0, u"Петров"_qs);
    EXPECT_EQ(field("lbedSurname").text(), u"Петров"_qs);
    edit->replaceText(0, 3, u"Сид"_qs);
    EXPECT_EQ(field("lbedSurname").text(), u"Сидров"_qs);
    edit->deleteText(3, 6);
    EXPECT_EQ(field("lbedSurname").text(), u"Сид"_qs);
}

// A date box's value is the date it shows; its calendar is named and read as
// the date under its cursor in words; once closed, the calendar says nothing
// while the box steps its date.
TEST_F(ScreenReaderTest, ADateBoxAndItsCalendarReadTheirDates)
{
    auto *box = get<DatePicker>("dtpBirthday");
    box->setDate(QDate(2026, 12, 25));
    box->setFocus();
    QAccessibleInterface *face = accessible(box);
    EXPECT_EQ(face->role(), QAccessible::SpinBox);
    EXPECT_EQ(face->text(QAccessible::Value), u"25.12.2026"_qs);
    QAccessibleTextInterface *text = face->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), u"25.12.2026"_qs);
    int start = -1, end = -1;
    text->attributes(10, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 10));
    ASSERT_NE(face->valueInterface(), nullptr);
    EXPECT_EQ(face->valueInterface()->currentValue().toLongLong(),
              QDate(2026, 12, 25).toJulianDay());

    // The calendar, opened and moved a day on, the keys passing through the
    // bridge; Escape gives the box back its date.
    KeyRelay bridge;
    keyboard(Qt::Key_F4);
    QCalendarWidget *calendar = box->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    QWidget *days = calendar->findChild<QAbstractItemView *>();
    ASSERT_NE(days, nullptr);
    QAccessibleInterface *calendarFace = accessible(days);
    EXPECT_EQ(calendarFace->text(QAccessible::Name), u"Календарь"_qs);
    EXPECT_EQ(calendarFace->text(QAccessible::Value), u"25 декабря 2026, пятница"_qs);
    EXPECT_EQ(calendarFace->childCount(), 0) << "read by its date, not as a table of weeks";
    keyboard(Qt::Key_Right);
    EXPECT_EQ(calendarFace->text(QAccessible::Value), u"26 декабря 2026, суббота"_qs);
    ASSERT_NE(calendarFace->textInterface(), nullptr);
    EXPECT_EQ(calendarFace->textInterface()->text(0, 24), u"26 декабря 2026, суббота"_qs);
    keyboard(Qt::Key_Escape);
    EXPECT_EQ(box->date(), QDate(2026, 12, 25));
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    ASSERT_FALSE(calendar->isVisible());
    ASSERT_EQ(focusName(), "dtpBirthday");

    // Up and Down on the box: each step is a new value, told as the date
    // shown (a value that stays the same is not read again); the hidden
    // calendar has no focused day to lead a screen reader into it.
    // (A table view tells every new current day to accessibility as the
    // focus, shown or not.)
    int currentDayChanges = 0;
    QObject::connect(static_cast<QAbstractItemView *>(days)->selectionModel(),
                     &QItemSelectionModel::currentChanged, days, [&] { ++currentDayChanges; });
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        const QVariant old = face->valueInterface()->currentValue();
        keyboard(key);
        EXPECT_NE(face->valueInterface()->currentValue(), old);
        EXPECT_EQ(face->valueInterface()->currentValue().toLongLong(), box->date().toJulianDay());
        EXPECT_EQ(face->text(QAccessible::Value), box->text());
        EXPECT_FALSE(accessible(days)->state().focused);
        EXPECT_EQ(accessible(days)->childCount(), 0);
    }
    EXPECT_EQ(currentDayChanges, 0);
    // Opened again, the calendar shows the box's date.
    keyboard(Qt::Key_F4);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), box->date());
    EXPECT_EQ(static_cast<QAbstractItemView *>(days)->currentIndex().data().toInt(),
              box->date().day());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

// A drop-down list's popup, once closed, has no item that says it has the
// focus, so a screen reader started later is not led into it.
TEST_F(ScreenReaderTest, AClosedDropDownListHasNoFocusedItem)
{
    auto *status = get<QComboBox>("cbxFamilyStatus");
    status->setFocus();
    keyboard(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(status->view()->isVisible());
    QAccessibleInterface *list = accessible(status->view());
    ASSERT_GT(list->childCount(), 0);
    const auto focusedItems = [&] {
        int focused = 0;
        for (int i = 0; i < list->childCount(); ++i)
            focused += list->child(i)->state().focused ? 1 : 0;
        return focused;
    };
    EXPECT_EQ(focusedItems(), 1) << "the open list has its current item";
    keyboard(Qt::Key_Down);
    keyboard(Qt::Key_Return);
    ASSERT_FALSE(status->view()->isVisible());
    EXPECT_EQ(status->currentIndex(), 1);
    EXPECT_EQ(focusedItems(), 0);
    // Opened again, it starts on the item chosen.
    keyboard(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(status->view()->isVisible());
    EXPECT_EQ(status->view()->currentIndex().row(), 1);
    keyboard(Qt::Key_Escape);
    EXPECT_EQ(status->currentIndex(), 1);
}

// A list reads as a table: its rows and columns counted, its column headers,
// and each cell by its column, an empty one as "пусто".
TEST_F(ScreenReaderTest, AListReadsItsCellsByColumn)
{
    showPage(3);
    typeText(get("lbedChildName"), u"Ольга"_qs);
    field("seChildChildrenCount").setSpinValue(0);
    QTest::mouseClick(get("bbChildAdd"), Qt::LeftButton);
    auto *list = get<ReportListView>("lvChildren");
    ASSERT_EQ(list->model()->rowCount(), 1);
    list->doItemsLayout(); // as the list does before it is next drawn
    QAccessibleInterface *face = accessible(list);
    QAccessibleTableInterface *table = face->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 1);
    ASSERT_EQ(table->columnCount(), 5);
    QStringList headers, cells;
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface *cell = table->cellAt(0, column);
        ASSERT_NE(cell, nullptr);
        cells.append(cell->text(QAccessible::Name));
        // The header row comes first among the list's children.
        QAccessibleInterface *header = face->child(column);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        headers.append(header->text(QAccessible::Name));
    }
    const QStringList expectedHeaders{u"Фамилия, Имя ребенка"_qs, u"Дата рождения"_qs,
                                      u"ФИО супруга(и)"_qs, u"Кол-во детей"_qs, u"Гражданство"_qs};
    EXPECT_EQ(headers.size(), 5);
    const QString born = dateText(testToday(), currentDatePattern());
    const QStringList shown{u"Ольга"_qs, born, QString(), u"0"_qs, u"Нет"_qs};
    for (int column = 0; column < 5 && column < headers.size(); ++column)
        EXPECT_EQ(cells.at(column),
                  headers.at(column) + u": "_qs +
                      (shown.at(column).isEmpty() ? u"пусто"_qs : shown.at(column)))
            << "column " << column;
    // What a sighted user reads is unchanged.
    EXPECT_EQ(list->model()->index(0, 2).data().toString(), QString());
    EXPECT_EQ(list->model()->index(0, 3).data().toString(), u"0"_qs);
}

// A list is a table named by its group, counted on entry, and tells of a row
// added, changed or removed with the new number of rows, by a notification
// shown once the command has left the focus where it goes.
TEST_F(ScreenReaderTest, AListIsATableThatTellsOfEachRowAddedChangedOrRemoved)
{
    showPage(3);
    auto *list = get<ReportListView>("lvChildren");
    QAccessibleInterface *face = accessible(list);
    EXPECT_EQ(face->role(), QAccessible::Table);
    EXPECT_EQ(face->text(QAccessible::Name), u"Сведения о детях"_qs);
    ASSERT_NE(face->tableInterface(), nullptr);
    EXPECT_EQ(face->tableInterface()->rowCount(), 0);
    EXPECT_EQ(face->childCount(), 5); // the header row only

    // The notification shown to the screen reader after each command: a new
    // one, once the command is done and the focus is where it leaves it. (The
    // headless platform passes no events on: Orca is heard speaking it
    // through scripts/orca_transcript.sh.)
    QAccessible::Id last = 0;
    const auto told = [&] {
        QAccessibleInterface *notice = rowChangeNotice(list);
        if (!notice || QAccessible::uniqueId(notice) == last)
            return QString();
        last = QAccessible::uniqueId(notice);
        EXPECT_EQ(notice->role(), QAccessible::Notification);
        EXPECT_EQ(notice->parent(), face);
        EXPECT_EQ(face->indexOfChild(notice), -1) << "not one of the list's cells";
        return notice->text(QAccessible::Name) + u" | focus: "_qs + focusName();
    };
    // A button clicked, and the events it left handled, as before the next key.
    const auto press = [&](const char *button) {
        QTest::mouseClick(get(button), Qt::LeftButton);
        EXPECT_EQ(told(), QString()) << "not before the command is done";
        QCoreApplication::processEvents();
    };
    typeText(get("lbedChildName"), u"Ольга"_qs);
    press("bbChildAdd");
    EXPECT_EQ(told(), u"Строка добавлена, строк: 1 | focus: lbedChildName"_qs);
    typeText(get("lbedChildName"), u"Пётр"_qs);
    press("bbChildAdd");
    EXPECT_EQ(told(), u"Строка добавлена, строк: 2 | focus: lbedChildName"_qs);
    EXPECT_EQ(face->text(QAccessible::Description), list->accessibleDescription())
        << "the news is not left in the description, to be read again on entry";

    list->selectRow(0);
    field("seChildChildrenCount").setSpinValue(3);
    press("bbChildEdit");
    EXPECT_EQ(told(), u"Строка изменена, строк: 2 | focus: lbedChildName"_qs);

    list->selectRow(1);
    dialogs.answers = {true};
    press("bbChildDelete");
    EXPECT_EQ(told(), u"Строка удалена, строк: 1 | focus: bbChildDelete"_qs);
    // Nothing deleted, nothing told.
    dialogs.answers = {false};
    list->selectRow(0);
    press("bbChildDelete");
    EXPECT_EQ(told(), QString());

    // The rows as they are now: the cell of the row left is read again, and
    // the tree view's numbering of its focus events finds the same cells.
    ASSERT_EQ(face->tableInterface()->rowCount(), 1);
    EXPECT_EQ(face->childCount(), 10);
    QAccessibleInterface *name = face->tableInterface()->cellAt(0, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(QAccessible::Name), u"Фамилия, Имя ребенка: Ольга"_qs);
    EXPECT_EQ(name->role(), QAccessible::Cell);
    EXPECT_EQ(face->child(5), name);
    EXPECT_EQ(face->indexOfChild(face->child(8)), 8);
    EXPECT_EQ(face->child(8)->text(QAccessible::Name), u"Кол-во детей: 3"_qs);
    EXPECT_EQ(name->tableCellInterface()->columnHeaderCells().value(0), face->child(0));
    EXPECT_EQ(face->tableInterface()->columnDescription(4), u"Едет с вами"_qs);
    EXPECT_EQ(face->tableInterface()->cellAt(1, 0), nullptr);

    // The Delete key on the list: the focus stays in the list.
    list->setFocus();
    dialogs.answers = {true};
    QTest::keyClick(list, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(told(), u"Строка удалена, строк: 0 | focus: lvChildren"_qs);
}

// Entering a list from the keyboard selects its current row, the first if
// none, which is the list's focused cell (the one its focus event names); a
// key that leaves the row current tells it again by a notification.
TEST_F(ScreenReaderTest, EnteringAListSelectsAndTellsItsRowAndNoKeyIsSilent)
{
    showPage(3);
    auto *list = get<ReportListView>("lvChildren");
    for (const QString &name : {u"Ольга"_qs, u"Пётр"_qs}) {
        typeText(get("lbedChildName"), name);
        QTest::mouseClick(get("bbChildAdd"), Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(list->model()->rowCount(), 2);
    ASSERT_EQ(list->selectedRow(), -1);
    EXPECT_FALSE(list->currentIndex().isValid()) << "no row framed while none is selected";

    const auto focusedCell = [&] {
        QCoreApplication::processEvents();
        QAccessibleInterface *cell = accessible(list)->focusChild();
        return cell ? cell->text(QAccessible::Name) : QString();
    };
    const struct {
        Qt::FocusReason reason;
        int selected; // the row selected after entering
    } entries[] = {
        {Qt::TabFocusReason, 0}, {Qt::BacktabFocusReason, 0}, {Qt::ShortcutFocusReason, 0}};
    for (const auto &e : entries) {
        get("lbedChildName")->setFocus();
        list->selectRow(-1);
        list->setFocus(e.reason);
        EXPECT_EQ(list->selectedRow(), e.selected) << e.reason;
        EXPECT_EQ(field("lvChildren").selectedIndex(), e.selected) << e.reason;
        EXPECT_EQ(str(get<QLineEdit>("lbedChildName")->text()), "Ольга") << "the row picked";
        EXPECT_EQ(str(focusedCell()), "Фамилия, Имя ребенка: Ольга") << e.reason;
    }
    // Down goes to the second row, not past the first; End there says it again.
    keyboard(Qt::Key_Down);
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(str(focusedCell()), "Фамилия, Имя ребенка: Пётр");
    keyboard(Qt::Key_End);
    QCoreApplication::processEvents();
    ASSERT_NE(lastAnnouncement(), nullptr);
    EXPECT_TRUE(
        lastAnnouncement()->text(QAccessible::Name).startsWith(u"Фамилия, Имя ребенка: Пётр, "_qs))
        << str(lastAnnouncement()->text(QAccessible::Name));

    // A row deleted: the question names it, and no row is framed until the
    // list is entered again.
    dialogs.answers = {true};
    keyboard(Qt::Key_Delete);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(str(dialogs.questions.value(0)), "Удалить эту запись? | Удаление!");
    EXPECT_TRUE(dialogs.abouts.value(0).startsWith(u"Фамилия, Имя ребенка: Пётр, "_qs))
        << str(dialogs.abouts.value(0));
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_FALSE(list->currentIndex().isValid());

    // One row: entering tells it, and every key that moves or picks tells it again.
    get("lbedChildName")->setFocus();
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_EQ(str(focusedCell()), "Фамилия, Имя ребенка: Ольга");
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_Space}) {
        const QAccessible::Id before =
            lastAnnouncement() ? QAccessible::uniqueId(lastAnnouncement()) : 0;
        keyboard(key);
        QCoreApplication::processEvents();
        ASSERT_NE(lastAnnouncement(), nullptr);
        EXPECT_NE(QAccessible::uniqueId(lastAnnouncement()), before) << "key " << key;
        EXPECT_TRUE(lastAnnouncement()
                        ->text(QAccessible::Name)
                        .startsWith(u"Фамилия, Имя ребенка: Ольга, "_qs))
            << "key " << key;
    }
    EXPECT_EQ(list->selectedRow(), 0);
}

// An input refused is shown under the field and in the status bar, and told
// by a notification that a screen reader speaks wherever the focus went.
TEST_F(ScreenReaderTest, ARefusedInputIsShownUnderTheFieldInTheStatusBarAndAloud)
{
    auto *bar = get<QStatusBar>("sbInfo");
    const auto dateOfBirth = [this] {
        auto *box = get<DatePicker>("dtpBirthday");
        box->setDate(QDate(1990, 5, 17));
        auto *edit = box->findChild<QLineEdit *>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
        QTest::keyClicks(QApplication::focusWidget(), u"31.02.2020"_qs);
        keyboard(Qt::Key_Tab);
    };
    const auto surname = [this] {
        auto *edit = get<QLineEdit>("lbedSurname");
        edit->setFocus();
        typeText(edit, u"Ив中"_qs);
    };
    const struct {
        const char *what;
        std::function<void()> input;
        const char *field;
        QString why;
        const char *value; // what the field holds after
    } cases[] = {
        {"an impossible date left by Tab", dateOfBirth, "dtpBirthday",
         u"Такой даты нет: 31.02.2020. Дата набирается так: ДД.ММ.ГГГГ. Осталась прежняя дата"_qs,
         "17.05.1990"},
        {"a character no file can store", surname, "lbedSurname",
         u"Эти знаки нельзя сохранить в анкете, они не вставлены: 中"_qs, "Ив"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        showPage(0);
        bar->clearMessage();
        c.input();
        QCoreApplication::processEvents();
        QAccessibleInterface *notice = lastAnnouncement();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->role(), QAccessible::Notification);
        EXPECT_EQ(str(notice->text(QAccessible::Name)), str(c.why));
        EXPECT_EQ(notice->parent(), accessible(get(c.field)));
        EXPECT_EQ(str(bar->currentMessage()), str(c.why));
        EXPECT_EQ(str(QToolTip::text()), str(c.why));
        EXPECT_EQ(str(accessible(get(c.field))->text(QAccessible::Value)), c.value);
        QToolTip::hideText();
    }
}

// The About window from the keyboard: Tab reaches the memo, named, and both
// links; Enter or Space follows a link without closing the window.
TEST(AboutWindowKeyboard, TabReachesTheLinksAndEnterOrSpaceFollowsThem)
{
    AccessibilityOn accessibility;
    AboutWindow about;
    std::vector<QUrl> opened;
    about.setUrlOpener([&](const QUrl &url) { opened.push_back(url); });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    const auto focus = [&] {
        return about.focusWidget() ? about.focusWidget()->objectName() : QString();
    };
    ASSERT_EQ(focus(), "bbOk");
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(about.windowHandle(), Qt::Key_Tab);
        visited.append(focus());
    }
    EXPECT_EQ(visited, (QStringList{"memAbout", "lbSite", "lbemail", "bbOk"}));
    QTest::keyClick(about.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), "lbemail");
    QTest::keyClick(about.windowHandle(), Qt::Key_Space);
    QTest::keyClick(about.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), "lbSite");
    QTest::keyClick(about.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(u"mailto:anketer@example.org"_qs),
                                         QUrl(u"https://anketer.example.org/"_qs)}));
    EXPECT_TRUE(about.isVisible()) << "Enter on a link does not press OK";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(about.findChild<QWidget *>("memAbout"))
                  ->text(QAccessible::Name),
              u"Сведения о программе"_qs);
    about.hide();
}

} // namespace
} // namespace anketer::testing
