// Text fields: the limit of each, only characters a file can store, the
// refusal shown, and edits going back to the model.

#include "gui/caption_label.h"
#include "gui/field_widgets.h"
#include "tests/gui/window_fixture.h"

#include <QClipboard>
#include <QToolTip>

namespace anketer::testing {
namespace {

class TextInputTest : public WindowTest {};

TEST_F(TextInputTest, TypingStopsAtTheFieldsLimit)
{
    const struct {
        const char *name;
        int limit;
    } fields[] = {
        {"lbedHomeIndex", 6}, {"lbedSurname", 40}, {"lbedJobYear", 4}, {"lbedChildName", 48}};
    for (const auto &f : fields) {
        showPage(pageOf(f.name));
        auto *edit = get<QLineEdit>(f.name);
        edit->setFocus();
        typeText(edit, QString(f.limit + 5, u'7'));
        EXPECT_EQ(edit->text().size(), f.limit) << f.name;
        EXPECT_EQ(field(f.name).text(), edit->text()) << f.name;
    }
}

TEST_F(TextInputTest, ACharacterAFileCannotStoreIsRefusedAndTheFieldSaysWhy)
{
    auto *edit = get<QLineEdit>("lbedSurname");
    typeText(edit, u"Аб中в"_qs);
    EXPECT_EQ(str(edit->text()), "Абв");
    EXPECT_EQ(str(field("lbedSurname").text()), "Абв");
    EXPECT_TRUE(QToolTip::text().contains(u"中"_qs)) << str(QToolTip::text());

    // Pasted text keeps what can be stored, at the cursor.
    edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(u"x☺y€😀"_qs);
    edit->paste();
    EXPECT_EQ(str(edit->text()), "Аxy€бв");
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_EQ(str(field("lbedSurname").text()), "Аxy€бв");
    EXPECT_TRUE(QToolTip::text().contains(u"☺"_qs)) << str(QToolTip::text());
    EXPECT_FALSE(QToolTip::text().contains(u"€"_qs));
}

TEST_F(TextInputTest, TypedNamesReachTheModelAndTheNameHeader)
{
    EXPECT_EQ(str(get<CaptionLabel>("lbFullName")->caption()), "Иванов Иван Иванович");
    typeText(get("lbedSurname"), u"Петров"_qs);
    EXPECT_EQ(str(get<CaptionLabel>("lbFullName")->caption()), "Петров  ");
    EXPECT_EQ(get("lbFullName")->width(), get<CaptionLabel>("lbFullName")->textSize().width());
    // A change in the model shows in the box.
    field("lbedName").setText(u"Пётр"_qs);
    EXPECT_EQ(str(get<QLineEdit>("lbedName")->text()), "Пётр");
    EXPECT_EQ(str(get<CaptionLabel>("lbFullName")->caption()), "Петров Пётр ");
}

TEST_F(TextInputTest, TickingABoxEnablesItsDependentFieldWithItsLabel)
{
    auto *army = get<LabeledEdit>("lbedArmy");
    EXPECT_FALSE(army->isEnabled());
    EXPECT_FALSE(army->editLabel()->isEnabled());
    QTest::mouseClick(get("chbxArmy"), Qt::LeftButton);
    EXPECT_TRUE(field("chbxArmy").checked());
    EXPECT_TRUE(army->isEnabled());
    EXPECT_TRUE(army->editLabel()->isEnabled());
}

} // namespace
} // namespace anketer::testing
