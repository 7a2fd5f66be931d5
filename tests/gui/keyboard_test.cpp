// Keyboard and focus: the Tab cycle of every page, the page step, the
// shortcut dispatch ahead of the focused control and the Alt accelerators in
// their order.

#include "gui/caption_label.h"
#include "gui/labeled_edit.h"
#include "tests/gui/window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWindow>

#include <string>

namespace anketer::testing {
namespace {

// Drives the window with synthetic key presses and reads back where the focus went. A test shows a
// page, puts the focus on a known field, sends the key and compares focusName and the active page
// index with what it expects. Keys go through press or straight to the widget that has the focus
// at that moment, so the receiver is looked up again before a further key. The walk below records
// such a chain for the tests of the Tab cycle.
class KeyboardTest : public WindowTest {
protected:
    // The focus after each Tab press from the page's first field, pressed
    // (not released) as the focus moves on the press.
    QStringList walk(int page, int presses, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The page comes first: a widget on a hidden page cannot take the keyboard focus, and the
        // walk would then start somewhere else.
        showPage(page);
        window->firstField(page)->setFocus();
        // The starting field counts as the first entry, so the list has presses + 1 names: walk(0,
        // 8) returns nine.
        QStringList visited{focusName()};
        for (int i = 0; i < presses; ++i) {
            // The press before has moved the focus, so the receiver is asked for on each turn.
            // With Shift in modifiers, Qt treats the same Tab key as a step backwards.
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            visited.append(focusName());
        }
        return visited;
    }
};

// One list per page, at the page's index from 0, in the order a forward Tab visits its fields. The
// tests take the number of presses from the length of the list, so a field added to a page needs
// its name at the right place here. Fields that start out disabled are left out: lbedArmy and
// dtpMotherDeathday have a test of their own.
const std::vector<QStringList> &tabSequences()
{
    static const std::vector<QStringList> sequences = {
        {"lbedSurname", "lbedName", "lbedPatronymic", "lbedFormerNames", "dtpBirthday",
         "lbedBurnPlace", "chbxArmy", "cbxFamilyStatus"},
        {"lbedHomeIndex", "lbedHomeAddress", "lbedRealIndex", "lbedRealAddress", "lbedRealPhone",
         "lbedRegisterPhone", "lbedResponsiblePerson", "lbedRegistered"},
        {"lbedJob", "lbedYearPay", "lbedJobYear", "lbedFirmName", "lbedFirmAddress",
         "lbedFirmPhone", "lbedFirmFax", "lbedFirmEMail", "lbedIfNoJob"},
        {"lbedPartnerName", "dtpPartnerBirthday", "lbedPartnerFormerName", "lbedPartnerRealAddress",
         "chbxPartnerWithYou", "lbedChildName", "dtpChildBirthday", "lbedChildPartner",
         "seChildChildrenCount", "chbxChildWithYou", "bbChildAdd", "bbChildDelete", "bbChildEdit",
         "lvChildren"},
        {"lbedBrotherName", "dtpBrotherBirthday", "lbedBrotherPartner", "seBrotherChildrenCount",
         "chbxBrotherWithYou", "bbBrotherAdd", "bbBrotherDelete", "bbBrotherEdit", "lvBrothers"},
        {"lbedFatherName", "dtpFatherBirthday", "chbxFatherDead", "lbedFatherAddress",
         "chbxFatherWithYou", "lbedMotherName", "dtpMotherBirthday", "chbxMotherDead",
         "lbedMotherAddress", "chbxMotherWithYou"},
        {"lbedFriendName", "dtpFriendBirthday", "bbFriendAdd", "bbFriendDelete", "bbFriendEdit",
         "lvFriends"},
        {"dtpVisaStart", "dtpVisaEnd", "cbxCountry", "dtpVisaDate", "lbedVisaType",
         "lbedCountryWhere", "bbCountryAdd", "bbCountryDelete", "bbCountryEdit", "lvCountries"},
    };
    return sequences;
}

// As many presses as the page has stops must lead back to the start. Page 1 has eight, so walk
// returns nine names and the ninth is lbedSurname again; a missing or extra stop shifts the names
// and fails the comparison.
TEST_F(KeyboardTest, TabCyclesThroughThePageShownAndWraps)
{
    for (int page = 0; page < 8; ++page) {
        const QStringList &expected = tabSequences()[std::size_t(page)];
        QStringList cycle = expected;
        cycle.append(expected.first());
        EXPECT_EQ(walk(page, int(expected.size())), cycle) << "page " << page + 1;
        // The wrap must not leave the page. This holds for presses without a release: a Tab
        // pressed and released on cbxFamilyStatus is expected on the next page by the test of
        // selected texts further down.
        EXPECT_EQ(window->activePageIndex(), page);

        // Backwards the walk starts at the same first field, then runs from the last one down to
        // the first. For three fields a, b, c the expected names are a, c, b, a.
        QStringList backwards{expected.first()};
        // The index is signed, so it can drop to -1 and end the loop; an unsigned one would
        // satisfy i >= 0 forever.
        for (qsizetype i = expected.size() - 1; i >= 0; --i)
            backwards.append(expected.at(i));
        EXPECT_EQ(walk(page, int(expected.size()), Qt::ShiftModifier), backwards)
            << "page " << page + 1;
    }
}

TEST_F(KeyboardTest, EnabledDependentFieldsJoinTheCycle)
{
    // The boxes are checked through the model, and the fields that depend on them must become
    // enabled and thereby turn into Tab stops.
    field("chbxArmy").setChecked(true);
    field("chbxMotherDead").setChecked(true);
    // Index 6 is chbxArmy, the seventh stop of page 1, and lbedArmy must now come between it and
    // cbxFamilyStatus. Eight presses give the indexes 0 to 8, just enough for the three names from
    // 6 on.
    EXPECT_EQ(walk(0, 8).mid(6, 3), (QStringList{"chbxArmy", "lbedArmy", "cbxFamilyStatus"}));
    EXPECT_EQ(walk(5, 10).mid(7, 3),
              (QStringList{"chbxMotherDead", "dtpMotherDeathday", "lbedMotherAddress"}));
}

TEST_F(KeyboardTest, StartsInTheSurnameAndReachesTheDateOfFillingOnlyByItsAccelerator)
{
    EXPECT_EQ(focusName(), "lbedSurname");
    // TabFocus is one bit of the policy, so the mask also catches StrongFocus and WheelFocus,
    // which contain it.
    for (const char *outside : {"dtpDate", "bbNext", "bbPrev", "bbNew", "bbExit"})
        EXPECT_FALSE(get(outside)->focusPolicy() & Qt::TabFocus) << outside;
    // The cycle of page 1 has eight stops, so twenty presses go round it twice and a half; a way
    // out to the date would show up in that.
    QStringList seen = walk(0, 20);
    EXPECT_FALSE(seen.contains("dtpDate"));
    // Qt uses the Unicode value of the capital as the key code of a Cyrillic letter, hence 0x0414
    // for Д.
    press(0x0414, Qt::AltModifier); // Alt+Д
    EXPECT_EQ(focusName(), "dtpDate");
    // From outside the pages Tab enters the page shown at its first field.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), "lbedSurname");
}

TEST_F(KeyboardTest, NextAndBackStepThroughThePagesInARing)
{
    // The second and third rows are the seams of the ring, from index 7 forward to 0 and from 0
    // back to 7. The other two are plain steps, one in each direction.
    const struct {
        int from;
        const char *action;
        int to;
        const char *focus;
    } steps[] = {
        {0, "actNextPage", 1, "lbedHomeIndex"},
        {7, "actNextPage", 0, "lbedSurname"},
        {0, "actPrevPage", 7, "dtpVisaStart"},
        {4, "actPrevPage", 3, "lbedPartnerName"},
    };
    for (const auto &step : steps) {
        showPage(step.from);
        // The focus has to be on the page for the step to carry it to the first field of the new
        // one. When it is on a button outside the pages it stays there, as the next test shows.
        window->firstField(step.from)->setFocus();
        get<QAction>(step.action)->trigger();
        EXPECT_EQ(window->activePageIndex(), step.to) << step.action << " from " << step.from;
        EXPECT_EQ(str(focusName()), step.focus);
    }
}

TEST_F(KeyboardTest, AClickOnNextKeepsTheFocusOnTheButtonAndTabEntersThePage)
{
    // The click itself gives the button the focus, so at the time the page changes the focus is
    // outside the pages.
    QTest::mouseClick(get("bbNext"), Qt::LeftButton);
    EXPECT_EQ(window->activePageIndex(), 1);
    EXPECT_EQ(focusName(), "bbNext");
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), "lbedHomeIndex");
    QTest::mouseClick(get("bbPrev"), Qt::LeftButton);
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), "bbPrev");
}

TEST_F(KeyboardTest, CtrlArrowsChangeThePageFromATextBoxAndTheCaretStays)
{
    auto *surname = get<QLineEdit>("lbedSurname");
    typeText(surname, u"Петров"_qs);
    // The caret stands inside the word, after "Пет". A plain QLineEdit takes Ctrl+Left as a jump
    // to the start of the word, so a key that reached the box would leave the caret at 0 and not
    // at 3.
    surname->setCursorPosition(3);
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 7);
    EXPECT_EQ(focusName(), "dtpVisaStart");
    EXPECT_EQ(surname->cursorPosition(), 3);
    EXPECT_EQ(str(surname->text()), "Петров");
    // Reached again by the page step, the field selects its whole text.
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 0);
    EXPECT_EQ(focusName(), "lbedSurname");
    EXPECT_EQ(str(surname->selectedText()), "Петров");
}

TEST_F(KeyboardTest, CtrlTabStepsThePagesWhileTheFocusIsOnAPage)
{
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 1);
    EXPECT_EQ(focusName(), "lbedHomeIndex");
    press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->activePageIndex(), 0);
    // Shift+Tab can arrive as Tab with Shift or as Backtab, so both codes are sent. This one also
    // crosses the seam from index 0 to 7.
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->activePageIndex(), 7);
    // Outside the pages the page control does not see the key.
    get("dtpDate")->setFocus();
    press(Qt::Key_Tab, Qt::ControlModifier);
    // The index is still 7 from the press before; a step forward would have made it 0.
    EXPECT_EQ(window->activePageIndex(), 7);
}

TEST_F(KeyboardTest, AltLettersReachTheirTargetsInTheOrderOfTheDispatch)
{
    // Pages are indexes from 0 here, while the failure message adds 1. Where a letter is marked
    // more than once, a page tab comes before the controls of the page, and these come before the
    // menu bar.
    const struct {
        int page;
        char16_t letter;
        int pageAfter;
        const char *focusAfter; // nullptr: the focus does not move
    } cases[] = {
        {0, u'А', 1, "lbedHomeIndex"},  // the tab wins over "Ф&амилия"
        {0, u'Т', 0, "dtpBirthday"},    // "Да&та"
        {0, u'Р', 5, "lbedFatherName"}, // the tab wins over "П&роходил"
        {0, u'П', 7, "dtpVisaStart"},   // the tab wins over "Семейное &положение"
        {1, u'Л', 1, "lbedResponsiblePerson"}, // a group caption: its first field
        {1, u'Н', 1, "lbedRealIndex"},         // "и&ндекс"
        {2, u'Ф', 2, "lbedFirmPhone"},         // "Теле&фон" before the "&Файл" menu
        {2, u'Л', 2, "lbedJob"},               // "До&лжность"
        {3, u'Б', 4, "lbedBrotherName"},       // the tab wins over "&браке"
        {5, u'М', 5, "lbedMotherName"},
        {5, u'Н', 5, "lbedFatherAddress"},
        {5, u'О', 5, "lbedFatherName"},
        {7, u'Т', 7, "lbedVisaType"}, // "(&тип визы)"
        {6, u'Я', 6, nullptr},        // no one marks it
    };
    for (const auto &c : cases) {
        showPage(c.page);
        window->firstField(c.page)->setFocus();
        // One Tab moves the focus off the first field, so that a letter leading there has
        // something to do. Without it Alt+О on page 6 would pass even if the key did nothing, as
        // lbedFatherName would have the focus already.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
        // Taken after the Tab, as this is the place where a letter without a target must leave the
        // focus.
        const QString before = focusName();
        press(c.letter, Qt::AltModifier);
        const std::string what =
            "Alt+" + str(QString(QChar(c.letter))) + " on page " + std::to_string(c.page + 1);
        EXPECT_EQ(window->activePageIndex(), c.pageAfter) << what;
        EXPECT_EQ(focusName(), c.focusAfter ? QString::fromLatin1(c.focusAfter) : before) << what;
    }
    // In Qt the accelerator of a check box also clicks it. A letter that reached the box besides
    // the page tab would therefore show as a changed state.
    EXPECT_FALSE(field("chbxArmy").checked());
}

TEST_F(KeyboardTest, AnAltLetterNothingMarksIsNotTypedIntoTheField)
{
    const struct {
        int page;
        const char *field;
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {0, "lbedName", Qt::Key_Q, Qt::AltModifier},
        {0, "lbedName", Qt::Key_Z, Qt::AltModifier},
        {0, "lbedSurname", 0x0429, Qt::AltModifier}, // Щ
        {6, "lbedFriendName", 0x042F, Qt::AltModifier | Qt::ShiftModifier}, // Я
        {2, "lbedYearPay", Qt::Key_7, Qt::AltModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " Alt+" + str(QString(QChar(char16_t(c.key)))));
        showPage(c.page);
        field(c.field).setText(u"Ивано"_qs);
        auto *edit = get<QLineEdit>(c.field);
        // The click lands four pixels from the right edge, behind the short text, so the caret
        // goes to its end with nothing selected. Had the field been entered by key, its text would
        // be selected and the letter typed at the end would replace "Ивано" instead of making
        // "Иванов".
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        ASSERT_EQ(str(focusName()), c.field);
        press(c.key, c.modifiers);
        EXPECT_EQ(str(edit->text()), "Ивано");
        // The box and the model are read separately, since a stray letter has to be kept out of
        // both.
        EXPECT_EQ(str(field(c.field).text()), "Ивано");
        EXPECT_EQ(str(focusName()), c.field);
        EXPECT_EQ(window->activePageIndex(), c.page);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The next letter typed goes in where the caret is.
        typeText(edit, u"в"_qs);
        EXPECT_EQ(str(field(c.field).text()), "Иванов");
    }
}

TEST_F(KeyboardTest, AltDFocusesTheDateOfFillingFromEveryPage)
{
    for (int page = 0; page < 8; ++page) {
        showPage(page);
        // The turn before left the focus in dtpDate, so it is brought back to the page; otherwise
        // the check would pass without the key doing anything.
        window->firstField(page)->setFocus();
        press(0x0414, Qt::AltModifier); // Alt+Д
        EXPECT_EQ(focusName(), "dtpDate") << "page " << page + 1;
        EXPECT_EQ(window->activePageIndex(), page);
    }
}

TEST_F(KeyboardTest, ALetterNoControlOfThePageTakesOpensTheMenu)
{
    press(0x0424, Qt::AltModifier); // Alt+Ф on page 1
    auto *file = get<QAction>("miFile")->menu();
    EXPECT_EQ(QApplication::activePopupWidget(), file);
    // An open popup takes the keyboard input in Qt, so the menu is not left open behind the test.
    file->close();
}

TEST_F(KeyboardTest, TheLabelOfADisabledFieldPassesTheKeyOn)
{
    showPage(2);
    get("lbedFirmFax")->setFocus();
    // The focus waits in lbedFirmFax, where Alt+Л does not lead, so a key still taken by the
    // disabled field's label would be seen as a move.
    field("lbedJob").setEnabled(false);
    press(0x041B, Qt::AltModifier); // Alt+Л, "До&лжность"
    EXPECT_EQ(focusName(), "lbedFirmFax");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The label greys with its box.
    EXPECT_FALSE(get<LabeledEdit>("lbedJob")->editLabel()->isEnabled());
    field("lbedJob").setEnabled(true);
    EXPECT_TRUE(get<LabeledEdit>("lbedJob")->editLabel()->isEnabled());
}

TEST_F(KeyboardTest, TheLabelOfADisabledFieldPassesItsLetterToTheMenu)
{
    // "Теле&фон" takes Alt+Ф from the "&Файл" menu while its field is enabled.
    showPage(2);
    get("lbedJob")->setFocus();
    field("lbedFirmPhone").setEnabled(false);
    press(0x0424, Qt::AltModifier); // Alt+Ф
    auto *file = get<QAction>("miFile")->menu();
    EXPECT_EQ(QApplication::activePopupWidget(), file);
    // Closed before the second half, where an open menu would take Alt+Ф before the label could.
    file->close();
    field("lbedFirmPhone").setEnabled(true);
    get("lbedJob")->setFocus();
    press(0x0424, Qt::AltModifier);
    EXPECT_EQ(focusName(), "lbedFirmPhone");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(KeyboardTest, AltWithShiftTakesTheSameAccelerators)
{
    const struct {
        int page;
        char16_t letter;
        int pageAfter;
        const char *focusAfter;
    } cases[] = {
        {0, u'Т', 0, "dtpBirthday"},           // a label
        {0, u'А', 1, "lbedHomeIndex"},         // a page tab
        {2, u'Ф', 2, "lbedFirmPhone"},         // a labelled edit before the menu
        {1, u'Л', 1, "lbedResponsiblePerson"}, // a group caption
    };
    for (const auto &c : cases) {
        showPage(c.page);
        // No Tab is needed ahead of the key as in the test without Shift, because none of these
        // targets is the first field of the page the case starts on.
        window->firstField(c.page)->setFocus();
        press(c.letter, Qt::AltModifier | Qt::ShiftModifier);
        const std::string what = "Alt+Shift+" + str(QString(QChar(c.letter)));
        EXPECT_EQ(window->activePageIndex(), c.pageAfter) << what;
        EXPECT_EQ(str(focusName()), c.focusAfter) << what;
    }
    EXPECT_FALSE(field("chbxArmy").checked());
}

TEST_F(KeyboardTest, MenuShortcutsWorkFromEveryControl)
{
    bool aboutShown = false;
    window->setAboutWindow([&] { aboutShown = true; });
    showPage(4);
    get("seBrotherChildrenCount")->setFocus();
    press(Qt::Key_F1);
    EXPECT_TRUE(aboutShown);

    // The answer must be in place before the key is sent, since the question is asked while press
    // runs and is counted right after it.
    dialogs.answers = {false};
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs.questions.size(), 1);

    // One empty answer for each of the two requests that follow, so neither dialog returns a file
    // name.
    dialogs.files = {std::nullopt, std::nullopt};
    press(Qt::Key_O, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier);
    // This stops the test if a request is missing, as the lines below index the list.
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(str(dialogs.fileRequests[0].dialog), "OpenDialog1");
    EXPECT_EQ(str(dialogs.fileRequests[1].dialog), "SaveDialog1");
    EXPECT_EQ(focusName(), "seBrotherChildrenCount");
}

TEST_F(KeyboardTest, ADatePickerGivesUpTheFocusOnTabAtOnce)
{
    get("dtpBirthday")->setFocus();
    // By default QDateTimeEdit uses Tab to go from one section of the date to the next. Here a
    // single press has to leave the picker, in both directions.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), "lbedBurnPlace");
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "dtpBirthday");
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "lbedFormerNames");
}

TEST_F(KeyboardTest, AFieldReachedByKeysOrTheProgramSelectsItsTextAClickPlacesTheCaret)
{
    // None of the keys in the table has the code 0, so it can mark the mouse case in the key
    // column.
    constexpr int ClickAtTheEnd = 0;
    const struct {
        int page;
        const char *from;
        int key; // pressed where the focus is, released where it is then
        Qt::KeyboardModifiers modifiers;
        const char *field;
        QString typed;
        QString result;
    } cases[] = {
        // The Tab page advance: the first field of the next page.
        {0, "cbxFamilyStatus", Qt::Key_Tab, {}, "lbedHomeIndex", u"125009"_qs, u"125009"_qs},
        {1, "lbedRegistered", Qt::Key_Right, Qt::ControlModifier, "lbedJob", u"Инженер"_qs,
         u"Инженер"_qs},
        {3, "lbedPartnerName", Qt::Key_Left, Qt::ControlModifier, "lbedJob", u"Инженер"_qs,
         u"Инженер"_qs},
        {2, "lbedYearPay", 0x041B, Qt::AltModifier, "lbedJob", u"Инженер"_qs, u"Инженер"_qs},
        {0, "lbedSurname", Qt::Key_Tab, {}, "lbedName", u"Анна"_qs, u"Анна"_qs},
        {0, "lbedPatronymic", Qt::Key_Backtab, Qt::ShiftModifier, "lbedName", u"Анна"_qs,
         u"Анна"_qs},
        {0, "lbedSurname", ClickAtTheEnd, {}, "lbedName", u"а"_qs, u"Ста"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field + std::string(" from ") + c.from);
        showPage(c.page);
        get(c.from)->setFocus();
        // The cases share one window, so each starts with the same tag, whatever the case before
        // has left in it.
        field("Timer1").setTag(0);
        // The old text tells how the field was entered. If it is selected, typing replaces it and
        // "Ст" becomes "Анна"; if the click has put the caret at its end, "а" is added and gives
        // "Ста".
        field(c.field).setText(u"Ст"_qs);
        if (c.key == ClickAtTheEnd) {
            auto *edit = get(c.field);
            QTest::mouseClick(edit, Qt::LeftButton, {},
                              QPoint(edit->width() - 4, edit->height() / 2));
        } else if (c.key > 0xff && c.key < 0x10000) { // a Cyrillic letter
            // Qt's codes for Tab, Backtab and the arrows lie above 0x01000000, so of the cases in
            // the table just 0x041B comes through here.
            press(c.key, c.modifiers);
        } else {
            QTest::keyPress(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
            // The release matters for the first case: the press alone takes the focus from
            // cbxFamilyStatus round to lbedSurname, as the Tab cycle test shows, while press and
            // release together must end in lbedHomeIndex.
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
        }
        ASSERT_EQ(str(focusName()), c.field);
        typeText(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(str(get<QLineEdit>(c.field)->text()), str(c.result));
    }
}

// Notches of the wheel over control, as the window system delivers them to
// the window: the window finds the control under the pointer and gives the
// focus as the control's policy says.
void turnWheel(QWidget *control, int notches)
{
    QWidget *window = control->window();
    const QPoint at = control->mapTo(window, control->rect().center());
    // Qt reports 120 units for one notch of a usual wheel, so -1 gives -120, a turn towards the
    // user.
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // An event made by the program does not count as spontaneous; the flag makes it look like one
    // from the window system.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify handles the event before it returns, so the caller can check value and focus at once.
    qApp->notify(window->windowHandle(), &wheel);
}

TEST_F(KeyboardTest, TheWheelTurnsOnlyTheControlWithTheFocus)
{
    // The same three controls appear without and with the focus. Without it the value must stay;
    // with it one notch towards the user takes the date back a day and the combo box on from item
    // 0 to 1, and one notch away raises the spin box from 2 to 3.
    const struct {
        int page;
        const char *control;
        bool focused;
        int notches;
        QString before, after; // the value as the model has it
    } cases[] = {
        {0, "dtpBirthday", false, -1, u"15.03.1980"_qs, u"15.03.1980"_qs},
        {0, "cbxFamilyStatus", false, -1, u"0"_qs, u"0"_qs},
        {3, "seChildChildrenCount", false, 1, u"2"_qs, u"2"_qs},
        {0, "dtpBirthday", true, -1, u"15.03.1980"_qs, u"14.03.1980"_qs},
        {0, "cbxFamilyStatus", true, -1, u"0"_qs, u"1"_qs},
        {3, "seChildChildrenCount", true, 1, u"2"_qs, u"3"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control + std::string(c.focused ? " focused" : " not focused"));
        showPage(c.page);
        window->firstField(c.page)->setFocus();
        Field &f = field(c.control);
        // Gives the model's value in the same text form as the table. The default branch serves
        // the spin edit, the one kind left among these cases.
        const auto value = [&f] {
            switch (f.kind()) {
            case Kind::DateTimePicker:
                return f.day().toString(u"dd.MM.yyyy"_qs);
            case Kind::ComboBox:
                return QString::number(f.itemIndex());
            default:
                return QString::number(f.spinValue());
            }
        };
        if (f.kind() == Kind::DateTimePicker)
            f.setDay(QDate::fromString(c.before, u"dd.MM.yyyy"_qs));
        else if (f.kind() == Kind::ComboBox)
            f.setItemIndex(c.before.toInt());
        else
            f.setSpinValue(c.before.toInt());
        QWidget *control = get(c.control);
        if (c.focused)
            control->setFocus(Qt::MouseFocusReason);
        // Read after the optional setFocus: in the first three cases this is the first field of
        // the page, and the wheel must not pull the focus over to the control under the pointer.
        const QString focusBefore = focusName();
        turnWheel(control, c.notches);
        EXPECT_EQ(str(value()), str(c.after));
        EXPECT_EQ(str(focusName()), str(focusBefore));
    }
}

} // namespace
} // namespace anketer::testing
