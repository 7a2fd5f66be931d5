// The Tab page advance: leaving a page's last field arms the mark (the tag of
// Timer1) for one tick; a plain Tab, pressed and released with neither Shift,
// Ctrl nor Alt, released meanwhile in a page's first field shows the next page
// and ends the armed period. Presses and releases are sent apart, each to the control that
// has the focus by then, as the keyboard delivers them. The timer never runs
// on its own here: a tick is the timer event the event loop would deliver.

#include "gui/list_view.h"
#include "tests/gui/window_fixture.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProperty>
#include <QTimer>
#include <QTimerEvent>

namespace anketer::testing {
namespace {

class TabAdvanceTest : public WindowTest {
protected:
    QTimer &timer() const { return window->tabAdvanceTimer(); }
    qint32 mark() { return field("Timer1").tag(); }

    // The timer's tick, as the event loop delivers it to a running timer.
    void tick()
    {
        ASSERT_TRUE(timer().isActive());
        QTimerEvent event(timer().timerId());
        QCoreApplication::sendEvent(&timer(), &event);
    }
    static void keyDown(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyPress(QApplication::focusWidget(), key, modifiers);
    }
    static void keyUp(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
    }
    // The focus on a field of page, the page shown and the mark as at start.
    void focusOn(int page, const char *name)
    {
        showPage(page);
        get(name)->setFocus();
        ASSERT_EQ(focusName(), name);
        ASSERT_EQ(mark(), 0);
        ASSERT_FALSE(timer().isActive());
    }
};

struct AdvancingPage {
    int page;
    const char *lastField;
    const char *firstField;
    const char *previousField; // before the last field in the Tab order
    const char *nextFirstField;
};

// One for each kind of last field: drop-down list, text box, check box.
const AdvancingPage advancingPages[] = {
    {0, "cbxFamilyStatus", "lbedSurname", "chbxArmy", "lbedHomeIndex"},
    {1, "lbedRegistered", "lbedHomeIndex", "lbedResponsiblePerson", "lbedJob"},
    {2, "lbedIfNoJob", "lbedJob", "lbedFirmEMail", "lbedPartnerName"},
    {5, "chbxMotherWithYou", "lbedFatherName", "lbedMotherAddress", "lbedFriendName"},
};

TEST_F(TabAdvanceTest, TabInALastFieldShowsTheNextPage)
{
    for (const AdvancingPage &p : advancingPages) {
        SCOPED_TRACE(p.lastField);
        focusOn(p.page, p.lastField);

        // The press moves the focus round, and the field left arms the mark.
        keyDown(Qt::Key_Tab);
        EXPECT_EQ(str(focusName()), p.firstField);
        EXPECT_EQ(window->activePageIndex(), p.page);
        EXPECT_EQ(mark(), 1);
        EXPECT_TRUE(timer().isActive());
        EXPECT_EQ(timer().interval(), 250);

        // The release arrives in the first field before the tick.
        keyUp(Qt::Key_Tab);
        EXPECT_EQ(window->activePageIndex(), p.page + 1);
        EXPECT_EQ(str(focusName()), p.nextFirstField);
        // The advance ends the armed period.
        EXPECT_EQ(mark(), 0);
        EXPECT_FALSE(timer().isActive());
    }
}

TEST_F(TabAdvanceTest, TabInAListClosingAPageOnlyWrapsTheFocus)
{
    const struct {
        int page;
        const char *list;
        const char *firstField;
    } pages[] = {
        {3, "lvChildren", "lbedPartnerName"},
        {4, "lvBrothers", "lbedBrotherName"},
        {6, "lvFriends", "lbedFriendName"},
        {7, "lvCountries", "dtpVisaStart"},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.list);
        focusOn(p.page, p.list);
        keyDown(Qt::Key_Tab);
        EXPECT_EQ(mark(), 0);
        EXPECT_FALSE(timer().isActive());
        keyUp(Qt::Key_Tab);
        EXPECT_EQ(window->activePageIndex(), p.page);
        EXPECT_EQ(str(focusName()), p.firstField);
    }
}

TEST_F(TabAdvanceTest, ShiftTabInALastFieldArmsButThePageStaysAndTheTickDisarms)
{
    for (const AdvancingPage &p : advancingPages) {
        SCOPED_TRACE(p.lastField);
        focusOn(p.page, p.lastField);
        keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(str(focusName()), p.previousField);
        EXPECT_EQ(mark(), 1);
        keyUp(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(window->activePageIndex(), p.page);
        EXPECT_TRUE(timer().isActive());

        tick();
        EXPECT_EQ(mark(), 0);
        EXPECT_FALSE(timer().isActive());
    }
}

TEST_F(TabAdvanceTest, ATabHeldPastTheTickLeavesThePageAsItWas)
{
    focusOn(0, "cbxFamilyStatus");
    keyDown(Qt::Key_Tab);
    tick();
    EXPECT_EQ(mark(), 0);
    keyUp(Qt::Key_Tab);
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), "lbedSurname");
}

TEST_F(TabAdvanceTest, OnlyTheReleaseOfTabAdvancesAndARepeatedPressIsNoRelease)
{
    focusOn(1, "lbedRegistered");
    keyDown(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "lbedHomeIndex");
    for (const Qt::Key other : {Qt::Key_A, Qt::Key_Return, Qt::Key_Shift, Qt::Key_Control}) {
        keyUp(other);
        EXPECT_EQ(window->activePageIndex(), 1) << other;
        EXPECT_TRUE(timer().isActive()) << other;
    }
    // A key held down repeats: its presses come with releases marked as repeats.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &repeated);
    EXPECT_EQ(window->activePageIndex(), 1);

    keyUp(Qt::Key_Tab);
    EXPECT_EQ(window->activePageIndex(), 2);
    EXPECT_EQ(focusName(), "lbedJob");
}

TEST_F(TabAdvanceTest, ARunningTimerIsNotRestartedByAnotherExit)
{
    focusOn(0, "cbxFamilyStatus");
    keyDown(Qt::Key_Tab);
    keyUp(Qt::Key_Tab);
    ASSERT_EQ(window->activePageIndex(), 1);
    window->setActivePage(0);

    // Left twice within one armed period: the timer runs on from the first exit.
    get("cbxFamilyStatus")->setFocus();
    int activeChanges = 0;
    const auto watch = timer().bindableActive().addNotifier([&activeChanges] { ++activeChanges; });
    get("lbedName")->setFocus();
    EXPECT_EQ(activeChanges, 1);
    get("cbxFamilyStatus")->setFocus();
    get("lbedName")->setFocus();
    EXPECT_EQ(activeChanges, 1);
    EXPECT_TRUE(timer().isActive());
    tick();
    EXPECT_EQ(mark(), 0);
}

TEST_F(TabAdvanceTest, ALastFieldLeftByAMouseClickArmsToo)
{
    focusOn(0, "cbxFamilyStatus");
    auto *name = get("lbedName");
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    ASSERT_EQ(focusName(), "lbedName");
    EXPECT_EQ(mark(), 1);
    EXPECT_TRUE(timer().isActive());

    // Shift+Tab back into the first field goes back only, also when Shift is
    // let go before the Tab and the Tab's release comes as a plain Tab.
    keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "lbedSurname");
    keyUp(Qt::Key_Shift);
    keyUp(Qt::Key_Tab);
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), "lbedSurname");
    EXPECT_EQ(mark(), 1);

    // The click on Next leaves no last field: a plain Tab released in the
    // page's first field within the tick advances.
    QTest::mouseClick(get("bbNext"), Qt::LeftButton);
    ASSERT_EQ(window->activePageIndex(), 1);
    ASSERT_EQ(mark(), 1);
    keyDown(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "lbedHomeIndex");
    keyUp(Qt::Key_Tab);
    EXPECT_EQ(window->activePageIndex(), 2);
    EXPECT_EQ(focusName(), "lbedJob");
    EXPECT_EQ(mark(), 0);
}

TEST_F(TabAdvanceTest, ADropDownAMenuOrAnotherWindowIsNoExit)
{
    focusOn(0, "cbxFamilyStatus");
    auto *status = get<QComboBox>("cbxFamilyStatus");
    status->showPopup();
    status->hidePopup();
    EXPECT_EQ(focusName(), "cbxFamilyStatus");

    press(0x0424, Qt::AltModifier); // Alt+Ф opens the file menu
    QMenu *file = get<QAction>("miFile")->menu();
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    file->close();
    ASSERT_EQ(focusName(), "cbxFamilyStatus");

    // Another window becoming active and the questionnaire again.
    QWidget other;
    other.show();
    for (QWidget *active : {&other, static_cast<QWidget *>(window.get())}) {
        active->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), active);
    }
    EXPECT_EQ(focusName(), "cbxFamilyStatus");
    EXPECT_EQ(mark(), 0);
    EXPECT_FALSE(timer().isActive());
}

TEST_F(TabAdvanceTest, AltAloneInTheLastFieldGivesTheMenuBarTheKeysAndDoesNotArm)
{
    focusOn(0, "cbxFamilyStatus");
    QWidget *status = get("cbxFamilyStatus");
    // Alt pressed and released by itself, as the keyboard sends it.
    QTest::keyPress(status, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    ASSERT_EQ(QApplication::focusWidget(), window->menuBar()) << str(focusName());
    EXPECT_EQ(mark(), 0);
    EXPECT_FALSE(timer().isActive());
    // Esc hands the keys back to the field; the page stays, nothing is armed.
    QTest::keyClick(window->menuBar(), Qt::Key_Escape);
    EXPECT_EQ(focusName(), "cbxFamilyStatus");
    EXPECT_EQ(mark(), 0);
    EXPECT_FALSE(timer().isActive());
    EXPECT_EQ(window->activePageIndex(), 0);
}

TEST_F(TabAdvanceTest, AnAdvanceEndsTheArmedPeriod)
{
    focusOn(0, "cbxFamilyStatus");
    keyDown(Qt::Key_Tab);
    keyUp(Qt::Key_Tab);
    ASSERT_EQ(window->activePageIndex(), 1);
    EXPECT_EQ(mark(), 0);

    // Back on page 1, with no last field left since: a Tab or a Shift+Tab
    // into the first field only moves the focus, however Shift is let go.
    press(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(window->activePageIndex(), 0);
    ASSERT_EQ(focusName(), "lbedSurname");
    keyDown(Qt::Key_Tab);
    keyUp(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "lbedName");
    keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "lbedSurname");
    keyUp(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->activePageIndex(), 0);
    keyDown(Qt::Key_Tab);
    keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "lbedSurname");
    keyUp(Qt::Key_Shift);
    keyUp(Qt::Key_Tab);
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), "lbedSurname");
    EXPECT_EQ(mark(), 0);
}

TEST_F(TabAdvanceTest, ShiftTabIntoAFirstFieldNeverAdvances)
{
    // The last field left by a click on the second field, which arms; then
    // Shift+Tab back into the first field within the tick, with the Tab
    // released in every form the keyboard can send it: with Shift held, or
    // after Shift is let go (as xdotool and quick hands do), as a plain Tab.
    const struct {
        int page;
        const char *lastField;
        const char *from;
        const char *firstField;
        bool shiftUpFirst;
        Qt::Key released;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {1, "lbedRegistered", "lbedHomeAddress", "lbedHomeIndex", true, Qt::Key_Tab,
         Qt::NoModifier},
        {1, "lbedRegistered", "lbedHomeAddress", "lbedHomeIndex", false, Qt::Key_Backtab,
         Qt::ShiftModifier},
        {0, "cbxFamilyStatus", "lbedName", "lbedSurname", true, Qt::Key_Tab, Qt::NoModifier},
        {2, "lbedIfNoJob", "lbedYearPay", "lbedJob", false, Qt::Key_Tab, Qt::ShiftModifier},
        {5, "chbxMotherWithYou", "dtpFatherBirthday", "lbedFatherName", true, Qt::Key_Tab,
         Qt::NoModifier},
        {5, "chbxMotherWithYou", "dtpFatherBirthday", "lbedFatherName", false, Qt::Key_Backtab,
         Qt::ShiftModifier | Qt::ControlModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.shiftUpFirst ? ", Shift up first" : ""));
        focusOn(c.page, c.lastField);
        QWidget *from = get(c.from);
        QTest::mouseClick(from, Qt::LeftButton, {}, from->rect().center());
        ASSERT_EQ(str(focusName()), c.from);
        ASSERT_EQ(mark(), 1);
        keyDown(Qt::Key_Shift, Qt::ShiftModifier);
        keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(str(focusName()), c.firstField);
        if (c.shiftUpFirst)
            keyUp(Qt::Key_Shift);
        keyUp(c.released, c.modifiers);
        if (!c.shiftUpFirst)
            keyUp(Qt::Key_Shift);
        EXPECT_EQ(window->activePageIndex(), c.page);
        EXPECT_EQ(str(focusName()), c.firstField);
        // Still armed: the tick ends it.
        EXPECT_EQ(mark(), 1);
        tick();
        EXPECT_EQ(mark(), 0);
    }
}

TEST_F(TabAdvanceTest, CtrlTabStepsOnePageWhereverItsReleaseLands)
{
    // Ctrl+Tab and Ctrl+Shift+Tab show the next or previous page through the
    // page control; their release, landing in the first field of a page with
    // the advance, never steps again, with Ctrl let go before or after Tab.
    const struct {
        int page;
        const char *from;
        bool back;
        bool ctrlUpFirst;
        int pageShown;
        const char *focus;
    } cases[] = {
        {4, "lbedBrotherName", false, false, 5, "lbedFatherName"},
        {4, "lbedBrotherName", false, true, 5, "lbedFatherName"},
        {6, "lbedFriendName", true, false, 5, "lbedFatherName"},
        {6, "lbedFriendName", true, true, 5, "lbedFatherName"},
        // Leaving a last field by Ctrl+Tab arms; the release still does not step.
        {0, "cbxFamilyStatus", false, false, 1, "lbedHomeIndex"},
        {0, "cbxFamilyStatus", false, true, 1, "lbedHomeIndex"},
        {5, "chbxMotherWithYou", false, true, 6, "lbedFriendName"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.back ? " Ctrl+Shift+Tab" : " Ctrl+Tab") +
                     (c.ctrlUpFirst ? ", Ctrl up first" : ""));
        focusOn(c.page, c.from);
        const Qt::KeyboardModifiers held =
            Qt::ControlModifier | (c.back ? Qt::ShiftModifier : Qt::NoModifier);
        const Qt::Key tab = c.back ? Qt::Key_Backtab : Qt::Key_Tab;
        keyDown(Qt::Key_Control, Qt::ControlModifier);
        if (c.back)
            keyDown(Qt::Key_Shift, held);
        keyDown(tab, held);
        EXPECT_EQ(window->activePageIndex(), c.pageShown);
        EXPECT_EQ(str(focusName()), c.focus);
        if (c.ctrlUpFirst) {
            keyUp(Qt::Key_Control, held & ~Qt::ControlModifier);
            if (c.back)
                keyUp(Qt::Key_Shift);
            keyUp(Qt::Key_Tab);
        } else {
            keyUp(tab, held);
            if (c.back)
                keyUp(Qt::Key_Shift, Qt::ControlModifier);
            keyUp(Qt::Key_Control);
        }
        EXPECT_EQ(window->activePageIndex(), c.pageShown);
        EXPECT_EQ(str(focusName()), c.focus);
        if (timer().isActive())
            tick();
        field("Timer1").setTag(0);
    }
}

TEST_F(TabAdvanceTest, PageSixIsReachedByCtrlTabAfterAnAdvance)
{
    // An advance from page 6 to 7; then Ctrl+Shift+Tab back to page 6 and
    // Ctrl+Tab from page 5: both stop on page 6, where typing stays.
    focusOn(5, "chbxMotherWithYou");
    keyDown(Qt::Key_Tab);
    keyUp(Qt::Key_Tab);
    ASSERT_EQ(window->activePageIndex(), 6);
    keyDown(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    keyUp(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->activePageIndex(), 5);
    ASSERT_EQ(focusName(), "lbedFatherName");
    typeText(QApplication::focusWidget(), u"Петров Пётр"_qs);
    EXPECT_EQ(field("lbedFatherName").text(), u"Петров Пётр"_qs);

    press(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(window->activePageIndex(), 4);
    keyDown(Qt::Key_Tab, Qt::ControlModifier);
    keyUp(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 5);
    EXPECT_EQ(focusName(), "lbedFatherName");
}

TEST_F(TabAdvanceTest, AfterAClickOnNextATabEntersThePageShown)
{
    const struct {
        bool advanceFirst; // a Tab page advance to page 2 before the click
        bool tickBeforeTab;
        int pageAfterTab;
        const char *focusAfterTab;
    } cases[] = {
        // The click on the button left the last field: armed for one tick.
        {false, true, 1, "lbedHomeIndex"},
        {false, false, 2, "lbedJob"},
        // The click leaves no last field, and the advance ended the armed
        // period: the Tab only enters page 3.
        {true, false, 2, "lbedJob"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.advanceFirst ? "after an advance, " : "") +
                     (c.tickBeforeTab ? "tick before the Tab" : "Tab within the tick"));
        focusOn(0, "cbxFamilyStatus");
        if (c.advanceFirst) {
            keyDown(Qt::Key_Tab);
            keyUp(Qt::Key_Tab);
            ASSERT_EQ(window->activePageIndex(), 1);
        }
        const int shown = window->activePageIndex() + 1;
        QTest::mouseClick(get("bbNext"), Qt::LeftButton);
        EXPECT_EQ(window->activePageIndex(), shown);
        EXPECT_EQ(focusName(), "bbNext");
        EXPECT_EQ(mark(), c.advanceFirst ? 0 : 1);
        if (c.tickBeforeTab)
            tick();
        keyDown(Qt::Key_Tab);
        EXPECT_EQ(str(focusName()), shown == 1 ? "lbedHomeIndex" : "lbedJob");
        keyUp(Qt::Key_Tab);
        EXPECT_EQ(window->activePageIndex(), c.pageAfterTab);
        EXPECT_EQ(str(focusName()), c.focusAfterTab);
        if (timer().isActive())
            tick();
    }
}

TEST_F(TabAdvanceTest, KeysTypedWhileTheAdvancingTabIsDownGoToThePageItShows)
{
    // Keys rolled over the Tab: pressed after the Tab's press has wrapped the
    // focus into the first field, which selects its text, and before the
    // Tab's release. They reach the field that has the focus once the page is
    // decided; the first field keeps its text.
    const struct {
        int page;
        const char *lastField;
        const char *firstField;
        bool tickBeforeRelease;
        const char *receiver;
        const char *receiverText;
    } cases[] = {
        {0, "cbxFamilyStatus", "lbedSurname", false, "lbedHomeIndex", "12"},
        {1, "lbedRegistered", "lbedHomeIndex", false, "lbedJob", "12"},
        {5, "chbxMotherWithYou", "lbedFatherName", false, "lbedFriendName", "12"},
        // Held past the tick, the Tab leaves the page as it was: the keys are
        // typed into the first field, as into any field reached by Tab.
        {2, "lbedIfNoJob", "lbedJob", true, "lbedJob", "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastField);
        field(c.firstField).setText(u"Иванов"_qs);
        field(c.receiver).setText(u"Иванов"_qs);
        focusOn(c.page, c.lastField);
        keyDown(Qt::Key_Tab);
        ASSERT_EQ(str(focusName()), c.firstField);
        typeText(QApplication::focusWidget(), u"12"_qs);
        if (c.tickBeforeRelease) {
            tick();
        } else {
            EXPECT_EQ(field(c.firstField).text(), u"Иванов"_qs);
            EXPECT_EQ(get<QLineEdit>(c.firstField)->text(), u"Иванов"_qs);
        }
        keyUp(Qt::Key_Tab);
        EXPECT_EQ(str(focusName()), c.receiver);
        EXPECT_EQ(get<QLineEdit>(c.receiver)->text(), QString::fromUtf8(c.receiverText));
        EXPECT_EQ(field(c.receiver).text(), QString::fromUtf8(c.receiverText));
        if (!c.tickBeforeRelease) {
            EXPECT_EQ(field(c.firstField).text(), u"Иванов"_qs);
        }
        // Keys after the release go straight to the field.
        typeText(QApplication::focusWidget(), u"3"_qs);
        EXPECT_EQ(get<QLineEdit>(c.receiver)->text(),
                  QString::fromUtf8(c.receiverText) + u"3"_qs);
        field(c.firstField).setText({});
        field(c.receiver).setText({});
    }
}

TEST_F(TabAdvanceTest, AModifierPressedBeforeTheTabIsReleasedStopsTheAdvance)
{
    // A plain Tab's press, then Shift, Ctrl or Alt before its release: not a
    // plain Tab, no advance.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifier modifier;
    } cases[] = {
        {Qt::Key_Shift, Qt::ShiftModifier},
        {Qt::Key_Control, Qt::ControlModifier},
        {Qt::Key_Alt, Qt::AltModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        focusOn(0, "cbxFamilyStatus");
        keyDown(Qt::Key_Tab);
        ASSERT_EQ(focusName(), "lbedSurname");
        keyDown(c.key, c.modifier);
        keyUp(Qt::Key_Tab, c.modifier);
        keyUp(c.key);
        EXPECT_EQ(window->activePageIndex(), 0);
        EXPECT_EQ(focusName(), "lbedSurname");
        if (timer().isActive())
            tick();
    }
}

} // namespace
} // namespace anketer::testing
