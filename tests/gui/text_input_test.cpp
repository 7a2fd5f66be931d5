// Text fields: the limit of each, only characters a file can store, the
// refusal shown, and edits going back to the model.

#include "gui/caption_label.h"
#include "gui/labeled_edit.h"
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

// An edit that reaches the model past the box's own filter (a box whose
// filter let it through) is refused by the model, said in the error box, and
// the box shows again what the field holds.
TEST_F(TextInputTest, AnEditTheModelRefusesLeavesTheBoxShowingTheField)
{
    auto *edit = get<QLineEdit>("lbedSurname");
    typeText(edit, u"Петров"_qs);
    ASSERT_EQ(str(field("lbedSurname").text()), "Петров");
    dialogs.errors.clear();
    const QValidator *filter = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(u"Пе中тров"_qs);
    Q_EMIT edit->textEdited(edit->text());
    edit->setValidator(filter);
    EXPECT_EQ(dialogs.errors.size(), 1) << str(dialogs.errors.join(u'\n'));
    EXPECT_EQ(str(field("lbedSurname").text()), "Петров");
    EXPECT_EQ(str(edit->text()), "Петров");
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

TEST_F(TextInputTest, APasteAnywhereLeavesTheCaretAfterWhatItKept)
{
    // Every text of up to three letters, every paste of up to three signs of
    // which one cannot be stored, at every place: the kept part of the paste
    // goes in at the caret and the caret follows it. Repeated letters on both
    // sides of the caret are where the inserted part is easy to misplace.
    const QString letters[] = {u"а"_qs, u"б"_qs};
    const QString signs[] = {u"а"_qs, u"б"_qs, u"😀"_qs};
    const auto words = [](const auto &alphabet, int longest) {
        QStringList all{QString()};
        for (qsizetype from = 0, length = 1; length <= longest; ++length) {
            const qsizetype to = all.size();
            for (qsizetype i = from; i < to; ++i)
                for (const QString &sign : alphabet)
                    all.append(all.at(i) + sign);
            from = to;
        }
        return all;
    };
    // The year field holds four characters: there pastes are cut as well.
    for (const char *name : {"lbedSurname", "lbedJobYear"}) {
        auto *edit = get<QLineEdit>(name);
        showPage(pageOf(name));
        edit->setFocus();
        for (const QString &text : words(letters, 3)) {
            for (const QString &pasted : words(signs, 3)) {
                if (pasted.isEmpty())
                    continue;
                for (int caret = 0; caret <= text.size(); ++caret) {
                    field(name).setText(text);
                    edit->setCursorPosition(caret);
                    QGuiApplication::clipboard()->setText(pasted);
                    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                    const QString kept =
                        QString(pasted).remove(u"😀"_qs).left(field(name).maxLength() - text.size());
                    const std::string what = std::string(name) + ": " + str(text) + " + " +
                                             str(pasted) + " at " + std::to_string(caret);
                    EXPECT_EQ(str(edit->text()), str(text.left(caret) + kept + text.mid(caret)))
                        << what;
                    EXPECT_EQ(edit->cursorPosition(), caret + kept.size()) << what;
                }
            }
        }
    }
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
