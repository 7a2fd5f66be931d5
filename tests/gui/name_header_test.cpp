// The name header above the pages: surname, name and patronymic exactly as
// typed, joined by one blank each, shown from the first real change of one of
// them; until then the sample name.

#include "gui/caption_label.h"
#include "tests/gui/window_fixture.h"

#include <QLineEdit>
#include <QTemporaryDir>

namespace anketer::testing {
namespace {

const QString Sample = u"Иванов Иван Иванович"_qs;

class NameHeaderTest : public WindowTest {
protected:
    QString header() const { return get<CaptionLabel>("lbFullName")->caption(); }
    void type(const char *name, const QString &text)
    {
        get(name)->setFocus();
        typeText(get(name), text);
    }
    QString savedNow(const char *name)
    {
        const QString file = folder.filePath(QString::fromLatin1(name));
        dialogs.files = {file};
        window->saveQuestionnaireAs(nullptr);
        EXPECT_TRUE(dialogs.errors.isEmpty());
        return file;
    }

    QTemporaryDir folder;
};

TEST_F(NameHeaderTest, TheHeaderShowsTheThreeNamesAsTyped)
{
    const struct {
        QString surname, name, patronymic;
        QString header;
    } cases[] = {
        {u"Петров"_qs, {}, {}, u"Петров  "_qs},
        {{}, u"Пётр"_qs, {}, u" Пётр "_qs},
        {u" Петров"_qs, u"Пётр  "_qs, {}, u" Петров Пётр   "_qs},
        {u"Петров"_qs, u"Пётр"_qs, u"Петрович"_qs, u"Петров Пётр Петрович"_qs},
    };
    for (const auto &c : cases) {
        for (const char *name : {"lbedSurname", "lbedName", "lbedPatronymic"})
            field(name).setText(QString());
        type("lbedSurname", c.surname);
        type("lbedName", c.name);
        type("lbedPatronymic", c.patronymic);
        EXPECT_EQ(header(), c.header);
        const auto *label = get<CaptionLabel>("lbFullName");
        EXPECT_GE(label->width(), label->textSize().width()) << str(c.header);
    }
}

TEST_F(NameHeaderTest, TheSampleStaysUntilANameReallyChanges)
{
    EXPECT_EQ(header(), Sample);
    // Nothing to delete: the text stays as it is.
    get("lbedSurname")->setFocus();
    QTest::keyClick(get("lbedSurname"), Qt::Key_Backspace);
    EXPECT_EQ(header(), Sample);
    // New finds the names empty already.
    dialogs.answers = {true};
    QTest::mouseClick(get("bbNew"), Qt::LeftButton);
    EXPECT_EQ(header(), Sample);
    // Open of a file whose names are empty.
    const QString file = savedNow("empty-names.sha");
    dialogs.files = {file};
    QTest::mouseClick(get("bbOpen"), Qt::LeftButton);
    EXPECT_EQ(header(), Sample);

    type("lbedPatronymic", u"И"_qs);
    EXPECT_EQ(header(), u"  И"_qs);
}

TEST_F(NameHeaderTest, NewAfterANameLeavesTwoBlanksAndOpenShowsTheFileNames)
{
    type("lbedSurname", u"Сидорова"_qs);
    type("lbedName", u"Анна"_qs);
    const QString file = savedNow("anna.sha");

    dialogs.answers = {true};
    QTest::mouseClick(get("bbNew"), Qt::LeftButton);
    EXPECT_EQ(header(), u"  "_qs);

    dialogs.files = {file};
    QTest::mouseClick(get("bbOpen"), Qt::LeftButton);
    EXPECT_EQ(header(), u"Сидорова Анна "_qs);
}

TEST_F(NameHeaderTest, OpenEndsWithTheHeaderOfNewAndTheLoad)
{
    const QString empty = savedNow("empty-names.sha");
    type("lbedName", u"Анна"_qs);
    const QString anna = savedNow("anna.sha");
    field("lbedName").setText(QString());
    const struct {
        QString typed; // the surname typed before the Open
        QString file;
        QString header;
    } cases[] = {
        {u"Ким"_qs, empty, u"  "_qs},
        {u"Ким"_qs, anna, u" Анна "_qs},
        {{}, anna, u" Анна "_qs},
        {{}, empty, u"  "_qs}, // New clears the name the last Open loaded
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.typed + u' ' + c.file));
        type("lbedSurname", c.typed);
        dialogs.files = {c.file};
        QTest::mouseClick(get("bbOpen"), Qt::LeftButton);
        EXPECT_TRUE(dialogs.errors.isEmpty());
        EXPECT_EQ(header(), c.header);
    }
}

} // namespace
} // namespace anketer::testing
