// File → "Прове&рить анкету..." (F7): the findings window, its way to each
// field, the keyboard layout's replacement, and the print preview's line.

#include "gui/check_command.h"
#include "gui/dialogs.h"
#include "gui/finding_count.h"
#include "gui/findings_window.h"
#include "gui/list_view.h"
#include "gui/main_window.h"
#include "gui/print_command.h"
#include "gui/print_preview_dialog.h"
#include "store/date_serial.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/cp1251.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace anketer {
namespace {

using namespace Qt::StringLiterals;
using testing::str;
using testing::testToday;
using testing::typeText;

// No file dialog or question is expected; the preview is built as the
// program builds it and its notice line read once the check has given it,
// without the dialog being shown.
class CheckDialogs final : public testing::NoFileOrQuestionDialogs {
public:
    // Kept apart from an empty string on purpose: nullopt means that the label does not exist in
    // the preview at all.
    std::optional<QString> notice; // nullopt: the preview showed no such line
    // Lets a test make sure that the preview was asked for exactly once before it trusts `notice`.
    int previews = 0;

    void showError(const QString &text, const QString &, QWidget *) override
    {
        ADD_FAILURE() << "error box " << str(text);
    }
    bool printPreview(PrintJob &job, QWidget *parent) override
    {
        ++previews;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const PrintPreviewDialog dialog(job, printer, parent);
        // The check gives its line while the pages are shown.
        while (!dialog.checked())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const auto *line = dialog.findChild<QLabel *>(u"lbCheckNotice"_s);
        notice = line ? std::optional(line->text()) : std::nullopt;
        return false;
    }
};

class CheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is pinned before the window is built, so the dates a new questionnaire starts
        // with, and the texts expected of them, do not change with the day of the run.
        setNowSerialOverride([] { return serialFromDate(testToday()) + 0.5; });
        window = std::make_unique<MainWindow>(dialogs);
        window->show();
        activate(window.get());
    }
    void TearDown() override
    {
        // The window goes first, while the pinned clock is still in force; only then is the
        // override removed.
        window.reset();
        setNowSerialOverride({});
    }

    static void activate(QWidget *widget)
    {
        widget->activateWindow();
        // QApplication::focusWidget() is null unless a window of the program is active, so the
        // focus checks depend on this wait. A failure here leaves only the helper, not the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    }
    Field &field(const char *name) { return window->questionnaire().field(name); }
    QWidget *widget(const char *name) { return window->component<QWidget>(name); }

    // F7 where the focus is in the main window; the findings window shows.
    FindingsWindow *pressF7()
    {
        // The key goes where a user's would, to the focused control; with no focus anywhere it
        // goes to the main window.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_F7);
        // The findings window is looked up as a child of the main window, so the pointer is valid
        // only as long as that window lives. Null means that F7 did not create it.
        auto *findings = window->findChild<FindingsWindow *>();
        EXPECT_NE(findings, nullptr);
        if (findings) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(findings));
        }
        return findings;
    }
    // The findings of the newest check: page, field label, message.
    static std::vector<QStringList> newest(const FindingsWindow &findings)
    {
        std::vector<QStringList> rows;
        // Top-level items are checks with the newest first, and their children are the findings.
        // With no check at all the result is empty too, just as for a check that found nothing.
        const QTreeWidgetItem *check = findings.list()->topLevelItem(0);
        for (int i = 0; check && i < check->childCount(); ++i)
            rows.push_back(
                {check->child(i)->text(0), check->child(i)->text(1), check->child(i)->text(2)});
        return rows;
    }

    // Declared before the window that is built on it: members are destroyed in reverse order, so
    // the dialogs outlive the window.
    CheckDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

TEST_F(CheckTest, TheMenuItemFollowsPrintWithF7AndALetterOfItsOwn)
{
    QMenu *file = window->component<QAction>("miFile")->menu();
    ASSERT_NE(file, nullptr);
    const QList<QAction *> actions = file->actions();
    qsizetype print = -1, check = -1;
    QString letters;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QString text = actions[i]->text();
        if (text == u"&Печать..."_s)
            print = i;
        if (text == u"Прове&рить анкету..."_s)
            check = i;
        if (const qsizetype amp = text.indexOf(u'&'); amp >= 0 && amp + 1 < text.size()) {
            EXPECT_FALSE(letters.contains(text[amp + 1].toLower())) << str(text);
            letters += text[amp + 1].toLower();
        }
    }
    ASSERT_GE(print, 0);
    ASSERT_GT(check, print);
    EXPECT_FALSE(actions[check - 1]->isSeparator());
    // Only the next member's questionnaire comes between it and the separator.
    ASSERT_LT(check + 2, actions.size());
    EXPECT_EQ(actions[check + 1]->text(), u"Анкета члена &семьи..."_s);
    EXPECT_TRUE(actions[check + 2]->isSeparator());
    EXPECT_EQ(actions[check]->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(window->components().size(), 157u);
}

// A fresh questionnaire with a few mistakes made as a user makes them.
TEST_F(CheckTest, F7ListsTheFindingsAndEnterTakesTheFocusToEachField)
{
    typeText(widget("lbedMotherName"), u"Fyyf"_s);
    field("dtpMotherBirthday").setDay(QDate(1960, 1, 1));
    typeText(widget("lbedFirmFax"), u"нет"_s);
    Field &friends = field("lvFriends");
    for (int i = 0; i < 2; ++i) {
        friends.appendRow(testing::cp1251(u"Орлова Марина"_s));
        friends.appendSubItem(testing::cp1251(u"05.12.1987"_s));
    }

    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    const std::vector<QStringList> expected = {
        {u"Информация"_s, u"Фамилия"_s, u"Не указана фамилия"_s},
        {u"Информация"_s, u"Имя"_s, u"Не указано имя"_s},
        {u"Информация"_s, u"Дата"_s,
         u"Дата рождения не указана: в поле осталась дата заполнения"_s},
        {u"Учеба/Работа"_s, u"Факс"_s, u"В номере нет ни одной цифры"_s},
        {u"Родители"_s, u"Фамилия, Имя матери"_s,
         u"Возможно, набрано в английской раскладке: «Анна»"_s},
        {u"Коллеги/Друзья"_s, u"Коллеги/Друзья"_s, u"Строка 2 повторяет строку 1"_s},
    };
    EXPECT_EQ(newest(*findings), expected);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(findings->list())
                    ->text(QAccessible::Name)
                    .startsWith(u"Проверка нашла 6 замечаний."_s));
    // The focus lands in the list, on the first finding.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == findings->list(); }));
    EXPECT_EQ(findings->list()->currentItem(), findings->list()->topLevelItem(0)->child(0));

    struct Target {
        const char *field;
        int page;
        QString selected;
    };
    const Target targets[] = {{"lbedSurname", 0, {}},
                              {"lbedName", 0, {}},
                              {"dtpBirthday", 0, u"15.03.2024"_s},
                              {"lbedFirmFax", 2, u"нет"_s},
                              {"lbedMotherName", 5, u"Fyyf"_s},
                              {"lvFriends", 6, {}}};
    for (qsizetype i = 0; i < qsizetype(std::size(targets)); ++i) {
        const Target &target = targets[i];
        SCOPED_TRACE(target.field);
        activate(findings);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == findings->list(); }));
        if (i > 0)
            QTest::keyClick(findings->list(), Qt::Key_Down);
        QTest::keyClick(findings->list(), Qt::Key_Return);
        // The main window comes to the front with the focus in the field.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QApplication::focusWidget() == widget(target.field);
        })) << str(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : u"none"_s);
        QCoreApplication::processEvents(); // what the focus's arrival set off
        EXPECT_EQ(window->activePageIndex(), target.page);
        // A date box's text is in the line edit inside it.
        const QWidget *box = widget(target.field);
        const auto *edit = qobject_cast<const QLineEdit *>(box);
        if (!edit)
            edit = box->findChild<QLineEdit *>();
        if (edit) {
            EXPECT_EQ(edit->selectedText(), target.selected);
        }
    }
    // The second of the two rows is the one shown.
    EXPECT_EQ(qobject_cast<ReportListView *>(widget("lvFriends"))->selectedRow(), 1);

    // A double click on a finding does what Enter does; the mouse sends a
    // click first, then the second press as the double click.
    activate(findings);
    QTreeWidget *list = findings->list();
    list->scrollToItem(list->topLevelItem(0)->child(0)); // the rows of long messages take more room
    const QRect first = list->visualItemRect(list->topLevelItem(0)->child(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == widget("lbedSurname"); }));
    EXPECT_EQ(window->activePageIndex(), 0);
}

TEST_F(CheckTest, TheLayoutFindingsReplacementIsAnEditThatCtrlZTakesBack)
{
    // "Bdfyjd" is "Иванов" typed in the English layout: B, d, f, y, j, d for И, в, а, н, о, в. The
    // first name and the birth date are filled in so that this is the only finding.
    typeText(widget("lbedSurname"), u"Bdfyjd"_s);
    typeText(widget("lbedName"), u"Иван"_s);
    field("dtpBirthday").setDay(QDate(1980, 6, 1));

    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    ASSERT_EQ(newest(*findings).size(), 1u);
    auto *replace = findings->findChild<QPushButton *>(u"btnReplace"_s);
    ASSERT_NE(replace, nullptr);
    EXPECT_TRUE(replace->isEnabled());
    QTest::mouseClick(replace, Qt::LeftButton);

    EXPECT_EQ(field("lbedSurname").text(), u"Иванов"_s);
    // The header's caption has to follow the replacement, as it would follow typing. It ends in a
    // space because no patronymic was entered.
    EXPECT_EQ(field("lbFullName").caption(), u"Иванов Иван "_s);
    EXPECT_FALSE(replace->isEnabled());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == widget("lbedSurname"); }));
    // The replacement leaves the focus in the field, so Ctrl+Z reaches that field and undoes the
    // replacement as one step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field("lbedSurname").text(), u"Bdfyjd"_s);

    // F7 in the findings window checks again: the newest check on top, the
    // earlier one folded below it.
    activate(findings);
    // The undo brought the wrong text back, so the new check finds it again and its list has one
    // entry as before.
    QTest::keyClick(findings->list(), Qt::Key_F7);
    ASSERT_EQ(findings->list()->topLevelItemCount(), 2);
    EXPECT_TRUE(findings->list()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(findings->list()->topLevelItem(1)->isExpanded());
    EXPECT_EQ(newest(*findings).size(), 1u);
    // The button does the same as F7 and adds a third check to the two already listed.
    QTest::mouseClick(findings->findChild<QPushButton *>(u"btnCheckAgain"_s), Qt::LeftButton);
    EXPECT_EQ(findings->list()->topLevelItemCount(), 3);
}

// The fix of a word of mixed letters is certain where one alphabet has
// more of them: Заменить puts the word in that alphabet.
TEST_F(CheckTest, AMixedWordIsReplacedByItsWordInOneAlphabet)
{
    typeText(widget("lbedSurname"), u"Иванов"_s);
    typeText(widget("lbedName"), u"Иван"_s);
    field("dtpBirthday").setDay(QDate(1980, 6, 1));
    typeText(widget("lbedBurnPlace"), u"г. Mосква"_s); // a Latin M
    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    ASSERT_EQ(newest(*findings).size(), 1u);
    auto *replace = findings->findChild<QPushButton *>(u"btnReplace"_s);
    ASSERT_TRUE(replace->isEnabled());
    QTest::mouseClick(replace, Qt::LeftButton);
    EXPECT_EQ(field("lbedBurnPlace").text(), u"г. Москва"_s);
    EXPECT_FALSE(replace->isEnabled());
}

// Each button has a letter of its own; Tab goes from the list through the
// buttons as they stand, left to right; a check's line has one colon, in its time.
TEST_F(CheckTest, TheFindingsWindowsButtonsHaveLettersAndATabOrderOfTheirOwn)
{
    typeText(widget("lbedSurname"), u"Bdfyjd"_s);
    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    const QString check = findings->list()->topLevelItem(0)->text(0);
    EXPECT_TRUE(QRegularExpression(u"^Проверка 1, \\d\\d:\\d\\d:\\d\\d — 3 замечания$"_s)
                    .match(check)
                    .hasMatch())
        << str(check);

    // The family's button shows only beside a family's files.
    QList<QPushButton *> buttons;
    for (QPushButton *button : findings->findChildren<QPushButton *>())
        if (button->isVisibleTo(findings))
            buttons.append(button);
    std::sort(buttons.begin(), buttons.end(), [](const QPushButton *a, const QPushButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList names, letters;
    for (const QPushButton *button : buttons) {
        names.append(button->objectName());
        const qsizetype amp = button->text().indexOf(u'&');
        ASSERT_GE(amp, 0) << str(button->text());
        letters.append(button->text().mid(amp + 1, 1).toLower());
    }
    EXPECT_EQ(names, (QStringList{u"btnCheckAgain"_s, u"btnReplace"_s, u"btnCloseFindings"_s}));
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
        << str(letters.join(u' '));

    // The surname's finding is current, so Заменить is on and takes its turn.
    ASSERT_TRUE(findings->findChild<QPushButton *>(u"btnReplace"_s)->isEnabled());
    activate(findings);
    findings->list()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == findings->list(); }));
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(order, names);
}

// A message of any length is read whole in its row, the window at its
// narrowest: the row grows to the lines it takes.
TEST_F(CheckTest, NoFindingIsCutShortInANarrowWindow)
{
    Field &children = field("lvChildren");
    children.appendRow(testing::cp1251(u"Смирнов Артём"_s));
    for (const QString &cell : {u"20.05.2020"_s, QString(), u"0"_s, u"Да"_s})
        children.appendSubItem(testing::cp1251(cell));
    field("dtpBirthday").setDay(QDate(2015, 1, 1));
    typeText(widget("lbedMotherName"), u"Fyyf"_s);
    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    findings->resize(360, findings->height());
    QCoreApplication::processEvents();
    QTreeWidget *list = findings->list();
    const QTreeWidgetItem *check = list->topLevelItem(0);
    ASSERT_GT(check->childCount(), 0);
    bool wrapped = false;
    for (int i = 0; i < check->childCount(); ++i) {
        const QTreeWidgetItem *item = check->child(i);
        SCOPED_TRACE(str(item->text(2)));
        const QRect cell = list->visualRect(list->model()->index(i, 2, list->model()->index(0, 0)));
        const QRect needed = list->fontMetrics().boundingRect(
            QRect(0, 0, cell.width() - 8, 1 << 20), Qt::TextWordWrap, item->text(2));
        EXPECT_GE(cell.height(), needed.height());
        wrapped = wrapped || needed.height() > list->fontMetrics().height();
    }
    EXPECT_TRUE(wrapped) << "no message was long enough to need a second line";
}

TEST_F(CheckTest, EscapeClosesTheFindingsWindowAndF7BringsItBack)
{
    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    QTest::keyClick(findings->list(), Qt::Key_Escape);
    EXPECT_FALSE(findings->isVisible());
    activate(window.get());
    // The same pointer shows that Escape only hid the window and that F7 shows it again instead of
    // making a second one.
    EXPECT_EQ(pressF7(), findings);
    EXPECT_TRUE(findings->isVisible());
}

TEST_F(CheckTest, AFilledQuestionnaireHasNoFindingAndThePreviewNoLine)
{
    typeText(widget("lbedSurname"), u"Иванова"_s);
    typeText(widget("lbedName"), u"Мария"_s);
    field("dtpBirthday").setDay(QDate(1984, 11, 14));
    FindingsWindow *findings = pressF7();
    ASSERT_NE(findings, nullptr);
    EXPECT_TRUE(newest(*findings).empty());
    EXPECT_EQ(findings->findChild<QLabel *>(u"lbFindingsSummary"_s)->text(), u"Замечаний нет."_s);
    // The list is called by the summary, so an empty check is heard as one.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(findings->list())->text(QAccessible::Name),
              u"Замечаний нет."_s);

    activate(window.get());
    QTest::keyClick(widget("lbedName"), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(dialogs.previews, 1);
    EXPECT_EQ(dialogs.notice, std::nullopt);
}

TEST_F(CheckTest, ThePreviewSaysHowManyFindingsTheCheckHas)
{
    QTest::keyClick(widget("lbedSurname"), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(dialogs.previews, 1);
    // The three are those of an untouched questionnaire: no surname, no first name, and a birth
    // date still equal to the date of filling in.
    EXPECT_EQ(dialogs.notice, u"Проверка нашла 3 замечания — F7"_s);
    // The preview gets its count without the findings window being created.
    EXPECT_EQ(window->findChild<FindingsWindow *>(), nullptr);
}

// The findings window goes beside the main window, or over it where the
// screen has no room on either side; never past the screen's edge.
TEST_F(CheckTest, TheFindingsWindowStaysOnTheScreenWhereverTheMainWindowIs)
{
    const QRect area = window->screen()->availableGeometry();
    const struct {
        const char *where;
        // QRect::right() is the last pixel inside the area, hence the + 1. On an area 1920 wide
        // starting at 0, right() is 1919, and a window 700 wide goes to 1220 and ends exactly at
        // the edge.
        QPoint position;
    } cases[] = {
        {"centred", area.center() - QPoint(window->width() / 2, window->height() / 2)},
        {"at the left edge", area.topLeft()},
        {"at the right edge", QPoint(area.right() + 1 - window->width(), area.top())},
    };
    for (const auto &[where, position] : cases) {
        // A new main window for every case brings a new findings window with it, so its place is
        // worked out afresh and not kept from the case before.
        window = std::make_unique<MainWindow>(dialogs);
        window->move(position);
        window->show();
        activate(window.get());
        FindingsWindow *findings = pressF7();
        ASSERT_NE(findings, nullptr) << where;
        // frameGeometry() includes the title bar and borders, so the frame has to fit on the
        // screen as well as the contents.
        EXPECT_TRUE(area.contains(findings->frameGeometry()))
            << where << ": the findings window at " << findings->frameGeometry().x() << ", "
            << findings->frameGeometry().width() << " wide, on a screen " << area.width()
            << " wide";
        EXPECT_EQ(findings->frameGeometry().top(), window->frameGeometry().top()) << where;
    }
}

TEST(CheckNotice, CountsInTheRussianFormOfTheNumber)
{
    // The form depends on the last two digits. Endings in 1 take "замечание" and 2 to 4 take
    // "замечания", except 11 to 14, which take "замечаний" like the rest. So 101 goes with 1 but
    // 111 with 11, and 1004 goes with 4.
    const std::pair<int, const char16_t *> cases[] = {
        {1, u"1 замечание"},     {2, u"2 замечания"},       {4, u"4 замечания"},
        {5, u"5 замечаний"},     {11, u"11 замечаний"},     {12, u"12 замечаний"},
        {14, u"14 замечаний"},   {21, u"21 замечание"},     {22, u"22 замечания"},
        {25, u"25 замечаний"},   {101, u"101 замечание"},   {111, u"111 замечаний"},
        {112, u"112 замечаний"}, {1004, u"1004 замечания"},
    };
    for (const auto &[count, text] : cases)
        EXPECT_EQ(findingCount(count), QString::fromUtf16(text)) << count;
    EXPECT_EQ(checkNotice(3), u"Проверка нашла 3 замечания — F7"_s);
    // No findings gives an empty notice and not "0 замечаний", in line with the preview that has
    // no such label for a questionnaire without findings.
    EXPECT_TRUE(checkNotice(0).isEmpty());
}

} // namespace
} // namespace anketer
