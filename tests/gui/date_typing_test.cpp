// Date boxes and number boxes under real key presses: what is typed, under
// which date settings, and the value and the focus afterwards.

#include "gui/date_picker.h"
#include "tests/gui/window_fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <functional>

namespace anketer::testing {
namespace {

// Opens the widget's context menu as the menu key does and chooses the item
// that shows the shortcut of `command`, as a user clicks it.
void chooseFromContextMenu(QWidget *widget, QKeySequence::StandardKey command)
{
    const QString shortcut = u'\t' + QKeySequence(command).toString(QKeySequence::NativeText);
    bool chosen = false;
    QTimer::singleShot(0, widget, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction *action : menu->actions()) {
            if (!chosen && action->text().endsWith(shortcut)) {
                chosen = true;
                action->trigger();
            }
        }
        menu->close();
    });
    const QPoint inside(widget->width() / 2, widget->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
    // A desktop gives the window back its activation when a popup closes;
    // the offscreen platform leaves that to the caller.
    widget->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget->window()));
    EXPECT_TRUE(chosen) << "no menu item for the shortcut " << shortcut.toStdString();
}

// Keys as a string: Tab, Shift+Tab, Up, Down, Home, End and Backspace by
// their own signs, every other character typed as it is.
void pressKeys(const QString &keys)
{
    for (const QChar key : keys) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        switch (key.unicode()) {
        case u'⇥':
            QTest::keyClick(focus, Qt::Key_Tab);
            break;
        case u'⇤':
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case u'↑':
            QTest::keyClick(focus, Qt::Key_Up);
            break;
        case u'↓':
            QTest::keyClick(focus, Qt::Key_Down);
            break;
        case u'⇱':
            QTest::keyClick(focus, Qt::Key_Home);
            break;
        case u'⇲':
            QTest::keyClick(focus, Qt::Key_End);
            break;
        case u'⌫':
            QTest::keyClick(focus, Qt::Key_Backspace);
            break;
        default:
            typeText(focus, QString(key));
            break;
        }
    }
}

class DateTypingTest : public WindowTest {
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        setDatePatternOverride(nullptr);
        QToolTip::hideText();
    }
    // The window built anew under the date settings of locale.
    void useDateSettings(const char *locale)
    {
        window.reset();
        const QLocale settings(QString::fromLatin1(locale));
        setDatePatternOverride(&settings);
        window = std::make_unique<MainWindow>(dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Enters the date box from the field before it, as Tab does.
    void enterByTab(const char *before, const char *box)
    {
        showPage(pageOf(box));
        get(before)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(str(focusName()), box);
    }
};

TEST_F(DateTypingTest, DatesTypedAsPeopleTypeThem)
{
    const struct {
        const char *locale;
        const char *before; // the field Tab comes from
        const char *box;
        const char16_t *keys;
        QDate date;           // invalid: the date of the reset stays
        const char *focus;    // the focus afterwards
        bool refused = false; // the box said why
    } cases[] = {
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"15.03.1980⇥", {1980, 3, 15}, "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"15031980⇥", {1980, 3, 15}, "lbedBurnPlace"},
        // A day that begins with 4 or more can have no second digit.
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"4121980⇥", {1980, 12, 4}, "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"1.2.1980⇥", {1980, 2, 1}, "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"1.2.80⇥", {1980, 2, 1}, "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"5.7.3⇥", {2003, 7, 5}, "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"1.2.74⇥", {1974, 2, 1}, "lbedBurnPlace"},
        // A birth or a death: a short year is the latest such year not after this one.
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"1.2.25⇥", {1925, 2, 1}, "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"1.2.24⇥", {2024, 2, 1}, "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"1.2.73⇤", {1973, 2, 1}, "lbedFormerNames"},
        {"ru_RU",
         "lbedMotherName",
         "dtpMotherBirthday",
         u"1.2.55⇥",
         {1955, 2, 1},
         "chbxMotherDead"},
        {"ru_RU",
         "chbxFatherDead",
         "dtpFatherDeathday",
         u"9.9.99⇥",
         {1999, 9, 9},
         "lbedFatherAddress"},
        {"ru_RU", "lbedFriendName", "dtpFriendBirthday", u"1.2.55⇥", {1955, 2, 1}, "bbFriendAdd"},
        // Other dates: in the hundred years from fifty years back.
        {"ru_RU", "dtpVisaStart", "dtpVisaEnd", u"1.2.25⇥", {2025, 2, 1}, "cbxCountry"},
        {"ru_RU", "dtpVisaStart", "dtpVisaEnd", u"1.2.73⇤", {2073, 2, 1}, "dtpVisaStart"},
        {"ru_RU", "cbxCountry", "dtpVisaDate", u"1.2.55⇥", {2055, 2, 1}, "lbedVisaType"},
        // The separator and a space after the year stay in the box.
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"15.03.1980. ", {}, "dtpBirthday"},
        {"ru_RU",
         "lbedFormerNames",
         "dtpBirthday",
         u"15.03.1980. ⇥",
         {1980, 3, 15},
         "lbedBurnPlace"},
        // Letters and other separators are not taken.
        {"ru_RU",
         "lbedFormerNames",
         "dtpBirthday",
         u"1x5/.0-3.1980⇥",
         {1980, 3, 15},
         "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"31.02.1980⇥", {}, "lbedBurnPlace", true},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"29.02.1981⇥", {}, "lbedBurnPlace", true},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"31.12.1899⇥", {}, "lbedBurnPlace", true},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"29.02.1980⇥", {1980, 2, 29}, "lbedBurnPlace"},
        // A digit typed wrong is taken back.
        {"ru_RU",
         "lbedFormerNames",
         "dtpBirthday",
         u"16⌫5.3.1980⇥",
         {1980, 3, 15},
         "lbedBurnPlace"},
        // Up and Down step the section under the caret, of the date typed so far.
        {"ru_RU",
         "lbedFormerNames",
         "dtpBirthday",
         u"15.03.1980↑⇥",
         {1981, 3, 15},
         "lbedBurnPlace"},
        {"ru_RU", "lbedFormerNames", "dtpBirthday", u"15.03↓⇥", {2023, 3, 15}, "lbedBurnPlace"},
        {"ru_RU",
         "lbedFormerNames",
         "dtpBirthday",
         u"15.03.1980⇱↑⇥",
         {1980, 3, 16},
         "lbedBurnPlace"},
        {"ru_RU", "dtpVisaStart", "dtpVisaEnd", u"06.12.2026⇥", {2026, 12, 6}, "cbxCountry"},
        {"ru_RU",
         "lbedChildName",
         "dtpChildBirthday",
         u"01.09.2010⇥",
         {2010, 9, 1},
         "lbedChildPartner"},
        {"en_US", "lbedFormerNames", "dtpBirthday", u"3/15/1980⇥", {1980, 3, 15}, "lbedBurnPlace"},
        {"en_US", "lbedFormerNames", "dtpBirthday", u"03151980⇥", {1980, 3, 15}, "lbedBurnPlace"},
        {"en_US", "lbedFormerNames", "dtpBirthday", u"12/6/80⇥", {1980, 12, 6}, "lbedBurnPlace"},
        {"en_US", "lbedFormerNames", "dtpBirthday", u"1.2/3/1980⇥", {1980, 12, 3}, "lbedBurnPlace"},
        {"en_US", "lbedFormerNames", "dtpBirthday", u"2/30/2000⇥", {}, "lbedBurnPlace", true},
        {"de_DE", "lbedFormerNames", "dtpBirthday", u"7.8.99⇥", {1999, 8, 7}, "lbedBurnPlace"},
        {"sv_SE", "lbedFormerNames", "dtpBirthday", u"1980-3-15⇥", {1980, 3, 15}, "lbedBurnPlace"},
    };
    const char *settings = "";
    for (const auto &c : cases) {
        if (std::string_view(settings) != c.locale) {
            useDateSettings(settings = c.locale);
            field("chbxFatherDead").setChecked(true); // the date of death takes dates
        }
        QToolTip::hideText();
        auto *box = get<DatePicker>(c.box);
        const QDate before = box->date();
        int refusals = 0;
        const auto connection =
            QObject::connect(box, &DatePicker::refused, [&refusals] { ++refusals; });
        enterByTab(c.before, c.box);
        pressKeys(QString::fromUtf16(c.keys));
        const std::string what =
            std::string(c.locale) + " " + c.box + " " + str(QString::fromUtf16(c.keys));
        const QDate expected = c.date.isValid() ? c.date : before;
        EXPECT_EQ(box->date(), expected) << what;
        EXPECT_EQ(field(c.box).day(), expected) << what;
        EXPECT_EQ(str(focusName()), c.focus) << what;
        EXPECT_EQ(refusals > 0, c.refused) << what;
        if (c.refused) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(QToolTip::isVisible()) << what;
            EXPECT_EQ(box->text(), before.toString(box->displayFormat())) << what;
        }
        QObject::disconnect(connection);
        // The next case starts from the reset date.
        field(c.box).setDay(testToday());
    }
}

TEST_F(DateTypingTest, ADateTypedAfterItsAcceleratorStaysInItsBox)
{
    auto *place = get<QLineEdit>("lbedBurnPlace");
    place->setFocus();
    typeText(place, u"Москва"_qs);
    press(0x0422, Qt::AltModifier); // Alt+Т, "Да&та"
    ASSERT_EQ(focusName(), "dtpBirthday");
    pressKeys(u"15.03.1980 "_qs);
    EXPECT_EQ(focusName(), "dtpBirthday");
    pressKeys(u"⇥"_qs);
    EXPECT_EQ(field("dtpBirthday").day(), QDate(1980, 3, 15));
    EXPECT_EQ(str(field("lbedBurnPlace").text()), "Москва");
    EXPECT_FALSE(field("chbxArmy").checked());
}

// A whole date typed into a box reached by any key fills it from its first
// section, whatever date it showed.
TEST_F(DateTypingTest, AWholeDateTypedIntoABoxReachedByAnyKeyFillsItFromTheStart)
{
    const struct {
        const char *how;
        const char *box;
        std::function<void()> reach;
    } cases[] = {
        {"Tab", "dtpBirthday",
         [this] {
             showPage(0);
             get("lbedFormerNames")->setFocus(Qt::TabFocusReason);
             pressKeys(u"⇥"_qs);
         }},
        {"Shift+Tab", "dtpBirthday",
         [this] {
             showPage(0);
             get("lbedBurnPlace")->setFocus(Qt::TabFocusReason);
             pressKeys(u"⇤"_qs);
         }},
        {"Shift+Tab", "dtpVisaEnd",
         [this] {
             showPage(7);
             get("cbxCountry")->setFocus(Qt::TabFocusReason);
             pressKeys(u"⇤"_qs);
         }},
        {"the accelerator", "dtpBirthday",
         [this] {
             showPage(0);
             get("lbedName")->setFocus(Qt::TabFocusReason);
             press(0x0422, Qt::AltModifier); // Alt+Т, "Да&та"
         }},
        {"a page change", "dtpVisaStart",
         [this] {
             showPage(6);
             get("lbedFriendName")->setFocus(Qt::TabFocusReason);
             press(Qt::Key_Right, Qt::ControlModifier);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " by " + c.how);
        field(c.box).setDay(QDate(1975, 4, 3));
        c.reach();
        ASSERT_EQ(str(focusName()), c.box);
        pressKeys(u"15.06.2001"_qs);
        EXPECT_EQ(str(get<QDateEdit>(c.box)->text()), "15.06.2001");
        ASSERT_TRUE(get<DatePicker>(c.box)->commitTyping());
        EXPECT_EQ(field(c.box).day(), QDate(2001, 6, 15));
    }
}

// A short date typed, then a click into another field: the box leaves with
// the whole date the short one stands for.
TEST_F(DateTypingTest, AShortDateIsCompletedWhenAClickLeavesTheBox)
{
    useDateSettings("ru_RU");
    enterByTab("lbedFormerNames", "dtpBirthday");
    pressKeys(u"1.2.80"_qs);
    auto *place = get<QLineEdit>("lbedBurnPlace");
    QTest::mouseClick(place, Qt::LeftButton, {}, QPoint(5, place->height() / 2));
    EXPECT_EQ(focusName(), "lbedBurnPlace");
    EXPECT_EQ(field("dtpBirthday").day(), QDate(1980, 2, 1));
    EXPECT_EQ(get<DatePicker>("dtpBirthday")->date(), QDate(1980, 2, 1));
}

TEST_F(DateTypingTest, APastedDateReplacesTheWholeDateOrIsRefused)
{
    const struct {
        const char *locale;
        const char16_t *pasted;
        QDate date; // invalid: refused
    } cases[] = {
        {"ru_RU", u"15.03.1980", {1980, 3, 15}},
        {"ru_RU", u" 1.2.80 ", {1980, 2, 1}},
        {"ru_RU", u"3/15/1980", {}},
        {"ru_RU", u"31.02.1980", {}},
        {"ru_RU", u"01.01.1800", {}},
        {"ru_RU", u"01.01.1900", {1900, 1, 1}}, // the earliest date
        {"ru_RU", u"завтра", {}},
        {"en_US", u"3/15/1980", {1980, 3, 15}},
        {"en_US", u"15.03.1980", {}},
    };
    enum class Way { CtrlV, ShiftInsert, ContextMenu };
    const char *settings = "";
    for (const auto &c : cases) {
        for (const Way way : {Way::CtrlV, Way::ShiftInsert, Way::ContextMenu}) {
            if (std::string_view(settings) != c.locale)
                useDateSettings(settings = c.locale);
            const std::string what = std::string(c.locale) + " " +
                                     str(QString::fromUtf16(c.pasted)) + " way " +
                                     std::to_string(static_cast<int>(way));
            auto *box = get<DatePicker>("dtpVisaDate");
            showPage(7);
            box->setFocus();
            const QDate before = box->date();
            int refusals = 0;
            const auto connection =
                QObject::connect(box, &DatePicker::refused, [&refusals] { ++refusals; });
            QGuiApplication::clipboard()->setText(QString::fromUtf16(c.pasted));
            switch (way) {
            case Way::CtrlV:
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                break;
            case Way::ShiftInsert:
                QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case Way::ContextMenu:
                chooseFromContextMenu(box, QKeySequence::Paste);
                break;
            }
            EXPECT_EQ(box->date(), c.date.isValid() ? c.date : before) << what;
            EXPECT_EQ(refusals > 0, !c.date.isValid()) << what;
            EXPECT_EQ(focusName(), "dtpVisaDate") << what;
            QObject::disconnect(connection);
            field("dtpVisaDate").setDay(testToday());
        }
    }
}

// Each day moved to in the calendar is the box's date at once; Escape closes
// the calendar with the date it opened on, Enter with the day moved to.
TEST_F(DateTypingTest, TheCalendarOpensInItsOwnFrameAndEscapeClosesItUnchanged)
{
    const struct {
        const char *what;
        std::vector<Qt::Key> keys; // pressed in the open calendar
        int daysMoved;             // the box's date after them, from today
    } cases[] = {
        {"moved and Escape", {Qt::Key_Left, Qt::Key_Up, Qt::Key_Escape}, 0},
        {"moved and Enter", {Qt::Key_Left, Qt::Key_Up, Qt::Key_Return}, -8},
    };
    auto *box = get<DatePicker>("dtpBirthday");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        field("dtpBirthday").setDay(testToday());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QWidget *popup = box->calendarWidget()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), popup);
        // The calendar lies under the box, inside a frame of its own.
        EXPECT_GE(popup->geometry().top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
        EXPECT_GT(box->calendarWidget()->geometry().left(), 0);
        // Each key to where the keyboard's keys go: the calendar's focused part.
        for (const Qt::Key key : c.keys) {
            ASSERT_TRUE(popup->isVisible());
            QTest::keyClick(QApplication::focusWidget(), key);
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(box->date(), testToday().addDays(c.daysMoved));
        EXPECT_EQ(field("dtpBirthday").day(), testToday().addDays(c.daysMoved));
        EXPECT_EQ(focusName(), "dtpBirthday");
    }
}

TEST_F(DateTypingTest, TypingWhileTheCalendarIsOpenTypesIntoTheBox)
{
    const struct {
        const char *box;
        const char16_t *keys; // typed once the calendar is open
        QDate date;           // invalid: the date of the reset stays
        bool yearEditorOpen = false;
    } cases[] = {
        {"dtpBirthday", u"2.07.1982⇥", {1982, 7, 2}},
        {"dtpBirthday", u"02071982⇥", {1982, 7, 2}},
        {"dtpBirthday", u"1.2.55⇥", {1955, 2, 1}},
        {"dtpBirthday", u"31.12.1899⇥", {}},
        {"dtpVisaStart", u"6.12.2026⇥", {2026, 12, 6}},
        // The calendar's year editor shown: the digits still go to the box.
        {"dtpBirthday", u"2.07.1982⇥", {1982, 7, 2}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(str(QString::fromUtf16(c.keys)));
        auto *box = get<DatePicker>(c.box);
        field(c.box).setDay(testToday());
        showPage(pageOf(c.box));
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QWidget *popup = box->calendarWidget()->window();
        ASSERT_TRUE(popup->isVisible());
        if (c.yearEditorOpen) {
            auto *year =
                box->calendarWidget()->findChild<QToolButton *>(u"qt_calendar_yearbutton"_qs);
            ASSERT_NE(year, nullptr);
            QTest::mouseClick(year, Qt::LeftButton);
            auto *editor = box->calendarWidget()->findChild<QSpinBox *>(u"qt_calendar_yearedit"_qs);
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(editor->isVisible());
            ASSERT_TRUE(editor->hasFocus());
        }
        pressKeys(QString::fromUtf16(c.keys));
        EXPECT_FALSE(popup->isVisible());
        const QDate expected = c.date.isValid() ? c.date : testToday();
        EXPECT_EQ(box->date(), expected);
        EXPECT_EQ(field(c.box).day(), expected);
        QToolTip::hideText();
    }
}

// The calendar's heading names its month with a capital, as a title:
// "Март", then "Апрель" a month on, and so do the months of its menu.
TEST_F(DateTypingTest, TheCalendarsHeadingNamesTheMonthWithACapital)
{
    auto *box = get<DatePicker>("dtpBirthday");
    field("dtpBirthday").setDay(QDate(1980, 3, 12));
    showPage(pageOf("dtpBirthday"));
    // The month names of a Russian desktop, whatever the test's own.
    QCalendarWidget *calendar = box->calendarWidget();
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(calendar->window()->isVisible());
    auto *month = calendar->findChild<QToolButton *>(u"qt_calendar_monthbutton"_qs);
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(str(month->text()), "Март");
    calendar->showNextMonth();
    EXPECT_EQ(str(month->text()), "Апрель");
    ASSERT_NE(month->menu(), nullptr);
    for (const QAction *action : month->menu()->actions())
        EXPECT_TRUE(action->text().isEmpty() || action->text()[0].isUpper()) << str(action->text());
    QTest::keyClick(calendar, Qt::Key_Escape);
}

TEST_F(DateTypingTest, NumbersTypedIntoASpinEdit)
{
    const struct {
        const char16_t *keys;
        int value;
        const char *focus;
    } cases[] = {
        {u"5⇥", 5, "chbxChildWithYou"},
        {u"17⇥", 16, "chbxChildWithYou"},
        {u"99999999999⇥", 16, "chbxChildWithYou"},
        {u"-3⇥", 0, "chbxChildWithYou"},
        {u"007⇥", 7, "chbxChildWithYou"},
        {u"1.5⇥", 0, "chbxChildWithYou"},
        {u"+⇥", 0, "chbxChildWithYou"},
        {u"⌫⇥", 0, "chbxChildWithYou"},
        {u"1х2⇥", 12, "chbxChildWithYou"}, // a letter is not taken
        {u"3↑↑⇥", 5, "chbxChildWithYou"},
        {u"16↑⇤", 16, "lbedChildPartner"},
    };
    auto *spin = get<QSpinBox>("seChildChildrenCount");
    showPage(3);
    for (const auto &c : cases) {
        field("seChildChildrenCount").setSpinValue(9);
        get("lbedChildPartner")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(focusName(), "seChildChildrenCount");
        pressKeys(QString::fromUtf16(c.keys));
        const std::string what = str(QString::fromUtf16(c.keys));
        EXPECT_EQ(spin->value(), c.value) << what;
        EXPECT_EQ(field("seChildChildrenCount").spinValue(), c.value) << what;
        EXPECT_EQ(str(focusName()), c.focus) << what;
    }
    // A step starts from the number the box shows, its whole part, and lands
    // within the range; the box shows where it landed at once.
    const struct {
        const char16_t *keys;
        const char *shown;
    } steps[] = {
        {u"+4↑", "5"}, {u"+4↓", "3"},   {u"1,2↑", "2"}, {u"1.2↓", "0"}, {u"-3↓", "0"},
        {u"-3↑", "0"}, {u"17↓", "16"}, {u"17↑", "16"}, {u"+↑", "1"},   {u"16↑", "16"},
    };
    for (const auto &c : steps) {
        const std::string what = str(QString::fromUtf16(c.keys));
        field("seChildChildrenCount").setSpinValue(9);
        get("lbedChildPartner")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(focusName(), "seChildChildrenCount");
        pressKeys(QString::fromUtf16(c.keys));
        EXPECT_EQ(str(spin->text()), c.shown) << what;
        EXPECT_EQ(field("seChildChildrenCount").spinValue(), QString::fromLatin1(c.shown).toInt())
            << what;
        pressKeys(u"⇥"_qs);
        EXPECT_EQ(field("seChildChildrenCount").spinValue(), QString::fromLatin1(c.shown).toInt())
            << what;
    }
    // While it is typed, a number past the range stays as it is.
    get("lbedChildPartner")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    pressKeys(u"17"_qs);
    EXPECT_EQ(str(spin->text()), "17");
    pressKeys(u"a"_qs);
    EXPECT_EQ(str(spin->text()), "17");
}

TEST_F(DateTypingTest, ADropDownListOpensBelowItsBoxAndLettersPickAnItem)
{
    const struct {
        const char *name;
        const char16_t *letters;
        const char16_t *item;
    } cases[] = {
        {"cbxCountry", u"Фи", u"Финляндия"},      {"cbxCountry", u"Ис", u"Испания"},
        {"cbxCountry", u"Исл", u"Исландия"},      {"cbxFamilyStatus", u"в", u"в гражданском браке"},
        {"cbxFamilyStatus", u"вд", u"вдова(ец)"},
    };
    for (const auto &c : cases) {
        auto *combo = get<QComboBox>(c.name);
        showPage(pageOf(c.name));
        combo->setFocus(Qt::TabFocusReason);
        QTest::qWait(QApplication::keyboardInputInterval() + 100); // a new search
        typeText(combo, QString::fromUtf16(c.letters));
        EXPECT_EQ(combo->currentText(), QString::fromUtf16(c.item)) << c.name;
        EXPECT_EQ(field(c.name).selectedItemText(), QString::fromUtf16(c.item)) << c.name;
    }
    auto *combo = get<QComboBox>("cbxCountry");
    combo->showPopup();
    QWidget *list = combo->view()->window();
    ASSERT_TRUE(list->isVisible());
    EXPECT_GE(list->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);
    EXPECT_EQ(list->geometry().left(), combo->mapToGlobal(QPoint(0, 0)).x());
    combo->hidePopup();
}

} // namespace
} // namespace anketer::testing
