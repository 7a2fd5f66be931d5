// The dependent fields in the window: the army year and the two dates of
// death are enabled exactly while their check boxes are ticked, whoever ticks
// them (the user, New, Open); a disabled field keeps, saves and loads its value
// and is passed over by Tab.

#include "gui/caption_label.h"
#include "gui/date_picker.h"
#include "gui/labeled_edit.h"
#include "tests/gui/window_fixture.h"

#include <QCheckBox>
#include <QTemporaryDir>

#include <functional>

namespace anketer::testing {
namespace {

// Ticking and unticking are driven from two sides here, by mouse and key events on the widgets and
// by setters on the questionnaire's fields, and each test then looks at what the widgets show. A
// table of dependencies feeds the round trip that is run for every box and every way of toggling
// it. The fixture's helpers read a field's widget as a string, give the field a value through the
// questionnaire, and press Tab in a box to see where the focus goes. The remaining tests cover the
// captions, a save and reopen with New in between, and New alone.
struct Dependency {
    int page;
    const char *box;
    const char *field;
    const char *afterBox; // the next Tab stop when the field is disabled
};

// Pages count from 0, so the 5 in the parents' rows is page 6.
const Dependency dependencies[] = {
    {0, "chbxArmy", "lbedArmy", "cbxFamilyStatus"},
    {5, "chbxFatherDead", "dtpFatherDeathday", "lbedFatherAddress"},
    {5, "chbxMotherDead", "dtpMotherDeathday", "lbedMotherAddress"},
};

class DependenciesTest : public WindowTest {
protected:
    // What the widget of a dependent field shows.
    QString shown(const char *name)
    {
        // The cast tells a text box from a date picker. Both come back as strings, a date as
        // "1985-06-07", so callers compare either kind in the same way.
        if (auto *edit = qobject_cast<LabeledEdit *>(get(name)))
            return edit->text();
        return get<DatePicker>(name)->date().toString(Qt::ISODate);
    }
    // Gives a dependent field a value of its own, enabled or not.
    void giveValue(const char *name)
    {
        // The value goes in through the questionnaire's field and not by typing, since a disabled
        // widget takes no keyboard input.
        Field &f = field(name);
        if (f.kind() == Kind::DateTimePicker)
            f.setDay(QDate(1985, 6, 7));
        else
            f.setText(u"1990"_qs);
    }
    // Where a Tab pressed in the box takes the focus.
    QString tabFrom(const char *box)
    {
        get(box)->setFocus();
        // The focus moves on the key press, so no release is needed before it is read.
        QTest::keyPress(get(box), Qt::Key_Tab);
        return focusName();
    }
};

TEST_F(DependenciesTest, TheUserTicksTheBoxAndTheFieldFollowsWithItsValue)
{
    const struct {
        const char *how;
        std::function<void(QCheckBox *)> toggle;
    } ways[] = {
        {"mouse",
         [](QCheckBox *box) {
             // By default QTest clicks the centre of a widget, which in a wide check box can lie
             // beyond the part that reacts; 4 pixels from the left edge stays near the box itself.
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
         }},
        {"space",
         [](QCheckBox *box) {
             box->setFocus();
             QTest::keyClick(box, Qt::Key_Space);
         }},
    };
    for (const Dependency &d : dependencies) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(d.box) + " by " + way.how);
            // The page has to be visible first: a hidden widget gets neither the focus nor the
            // click.
            showPage(d.page);
            giveValue(d.field);
            const QString value = shown(d.field);
            auto *box = get<QCheckBox>(d.box);
            ASSERT_FALSE(box->isChecked());
            EXPECT_FALSE(get(d.field)->isEnabled());
            EXPECT_EQ(str(tabFrom(d.box)), d.afterBox);

            way.toggle(box);
            EXPECT_TRUE(field(d.box).checked());
            EXPECT_TRUE(get(d.field)->isEnabled());
            EXPECT_EQ(shown(d.field), value);
            EXPECT_EQ(str(tabFrom(d.box)), d.field);

            // The second toggle also restores the unticked state that the next way of toggling
            // asserts at its start.
            way.toggle(box);
            EXPECT_FALSE(field(d.box).checked());
            EXPECT_FALSE(get(d.field)->isEnabled());
            EXPECT_EQ(shown(d.field), value);
            EXPECT_EQ(str(tabFrom(d.box)), d.afterBox);
        }
    }
}

TEST_F(DependenciesTest, TheArmyLabelGreysWithItsFieldTheDeathLabelsDoNot)
{
    const CaptionLabel *army = get<LabeledEdit>("lbedArmy")->editLabel();
    EXPECT_EQ(str(army->caption()), "Год прохождения");
    const CaptionLabel *deathLabels[] = {get<CaptionLabel>("lbedFatherDeathday"),
                                         get<CaptionLabel>("lbMotherDeathday")};
    // Starting from unticked boxes, the three values cover ticking, unticking and ticking again.
    for (const bool ticked : {true, false, true}) {
        for (const char *box : {"chbxArmy", "chbxFatherDead", "chbxMotherDead"})
            field(box).setChecked(ticked);
        EXPECT_EQ(army->isEnabled(), ticked);
        for (const CaptionLabel *label : deathLabels) {
            EXPECT_EQ(str(label->caption()), "Дата смерти");
            EXPECT_TRUE(label->isEnabled()) << str(label->objectName());
        }
    }
}

TEST_F(DependenciesTest, OpenTicksTheBoxesOfTheFileAndDisabledValuesTravel)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"parents.sha"_qs);
    field("lbedArmy").setText(u"1990"_qs); // kept while disabled
    field("chbxFatherDead").setChecked(true);
    field("dtpFatherDeathday").setDay(QDate(2001, 2, 3));
    field("dtpMotherDeathday").setDay(QDate(2002, 3, 4));
    dialogs.files = {file};
    window->saveQuestionnaireAs(nullptr);

    dialogs.answers = {true};
    window->newQuestionnaire(get("bbNew"));
    // These two checks show that New has reset the window, so what appears after Open comes from
    // the file.
    ASSERT_FALSE(get("dtpFatherDeathday")->isEnabled());
    ASSERT_EQ(shown("lbedArmy"), QString());

    dialogs.files = {file};
    window->openQuestionnaire(nullptr);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    EXPECT_TRUE(get<QCheckBox>("chbxFatherDead")->isChecked());
    EXPECT_TRUE(get("dtpFatherDeathday")->isEnabled());
    EXPECT_EQ(str(shown("dtpFatherDeathday")), "2001-02-03");
    // The army box was unticked when saved, so its field returns disabled but with its 1990.
    EXPECT_FALSE(get("lbedArmy")->isEnabled());
    EXPECT_EQ(str(shown("lbedArmy")), "1990");
    EXPECT_FALSE(get("dtpMotherDeathday")->isEnabled());
    EXPECT_EQ(str(shown("dtpMotherDeathday")), "2002-03-04");
}

TEST_F(DependenciesTest, NewUnticksTheBoxesAndDisablesTheFields)
{
    showPage(5);
    QTest::mouseClick(get("chbxMotherDead"), Qt::LeftButton, {}, QPoint(4, 8));
    ASSERT_TRUE(get("dtpMotherDeathday")->isEnabled());
    // The answer must be in place before the click, because New asks its question while the click
    // is being handled.
    dialogs.answers = {true};
    QTest::mouseClick(get("bbNew"), Qt::LeftButton);
    EXPECT_FALSE(get<QCheckBox>("chbxMotherDead")->isChecked());
    EXPECT_FALSE(get("dtpMotherDeathday")->isEnabled());
}

} // namespace
} // namespace anketer::testing
