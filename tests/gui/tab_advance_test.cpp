// The Tab page advance: leaving a page's last field arms the mark (the tag of
// Timer1) for one tick; a Tab released meanwhile in a page's first field shows
// the next page. Presses and releases are sent apart, each to the control that
// has the focus by then, as the keyboard delivers them. The timer never runs
// on its own here: a tick is the timer event the event loop would deliver.

#include "gui/list_view.h"
#include "tests/gui/window_fixture.h"

#include <QComboBox>
#include <QKeyEvent>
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
        field("Timer1").setTag(0); // the previous advance left it set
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
        EXPECT_EQ(mark(), 1);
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

    // Shift+Tab back into the first field goes back only; the Tab released
    // there once Shift is up advances.
    keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "lbedSurname");
    keyUp(Qt::Key_Shift);
    keyUp(Qt::Key_Tab);
    EXPECT_EQ(window->activePageIndex(), 1);
    EXPECT_EQ(focusName(), "lbedHomeIndex");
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

TEST_F(TabAdvanceTest, AfterAnAdvanceTheMarkStaysSet)
{
    focusOn(0, "cbxFamilyStatus");
    keyDown(Qt::Key_Tab);
    keyUp(Qt::Key_Tab);
    ASSERT_EQ(window->activePageIndex(), 1);

    // Back on page 1, with no last field left since.
    press(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(window->activePageIndex(), 0);
    ASSERT_EQ(focusName(), "lbedSurname");
    keyDown(Qt::Key_Tab);
    keyUp(Qt::Key_Tab); // released in lbedName, which does not advance
    ASSERT_EQ(focusName(), "lbedName");
    EXPECT_EQ(mark(), 1);
    EXPECT_FALSE(timer().isActive());

    // Shift+Tab into the first field goes back only, the mark staying set.
    keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "lbedSurname");
    keyUp(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), "lbedSurname");
    EXPECT_EQ(mark(), 1);

    // A Tab whose Shift is let go first is released as a Tab: it advances.
    keyDown(Qt::Key_Tab);
    keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "lbedSurname");
    keyUp(Qt::Key_Shift);
    keyUp(Qt::Key_Tab);
    EXPECT_EQ(window->activePageIndex(), 1);
    EXPECT_EQ(focusName(), "lbedHomeIndex");
}

TEST_F(TabAdvanceTest, ShiftTabIntoAFirstFieldNeverAdvances)
{
    // After one advance the mark stays set; Shift+Tab from the second field
    // of each advancing page back into its first field, with the Tab released
    // while Shift is held, in every form the keyboard can send it.
    const struct {
        int page;
        const char *from;
        const char *firstField;
        Qt::Key released;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {1, "lbedHomeAddress", "lbedHomeIndex", Qt::Key_Backtab, Qt::ShiftModifier},
        {0, "lbedName", "lbedSurname", Qt::Key_Backtab, Qt::ShiftModifier},
        {2, "lbedYearPay", "lbedJob", Qt::Key_Tab, Qt::ShiftModifier},
        {5, "dtpFatherBirthday", "lbedFatherName", Qt::Key_Backtab,
         Qt::ShiftModifier | Qt::ControlModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        focusOn(c.page, c.from);
        field("Timer1").setTag(1); // armed without timer, as after an advance
        keyDown(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(str(focusName()), c.firstField);
        keyUp(c.released, c.modifiers);
        EXPECT_EQ(window->activePageIndex(), c.page);
        EXPECT_EQ(str(focusName()), c.firstField);
        EXPECT_EQ(mark(), 1);
        field("Timer1").setTag(0);
    }
}

TEST_F(TabAdvanceTest, CtrlTabInTheLastFieldStepsAndItsReleaseStepsAgain)
{
    focusOn(0, "cbxFamilyStatus");
    keyDown(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 1);
    EXPECT_EQ(focusName(), "lbedHomeIndex");
    EXPECT_EQ(mark(), 1);
    keyUp(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 2);
    EXPECT_EQ(focusName(), "lbedJob");
}

TEST_F(TabAdvanceTest, AfterAClickOnNextATabEntersThePageShown)
{
    const struct {
        bool tickBeforeTab;
        int pageAfterTab;
        const char *focusAfterTab;
    } cases[] = {
        // The click on the button left the last field: armed for one tick.
        {true, 1, "lbedHomeIndex"},
        {false, 2, "lbedJob"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tickBeforeTab ? "tick before the Tab" : "Tab within the tick");
        field("Timer1").setTag(0);
        focusOn(0, "cbxFamilyStatus");
        QTest::mouseClick(get("bbNext"), Qt::LeftButton);
        EXPECT_EQ(window->activePageIndex(), 1);
        EXPECT_EQ(focusName(), "bbNext");
        EXPECT_EQ(mark(), 1);
        if (c.tickBeforeTab)
            tick();
        keyDown(Qt::Key_Tab);
        EXPECT_EQ(focusName(), "lbedHomeIndex");
        keyUp(Qt::Key_Tab);
        EXPECT_EQ(window->activePageIndex(), c.pageAfterTab);
        EXPECT_EQ(str(focusName()), c.focusAfterTab);
    }
}

} // namespace
} // namespace anketer::testing
