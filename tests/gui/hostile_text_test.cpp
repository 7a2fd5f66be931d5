// Hostile text pasted into the window's text fields: characters Windows-1251
// cannot store, control characters and more than a field's limit. Every text
// field keeps only what it can store, says why in its tooltip, and what it
// shows is what Save writes. A longer text that a file gave a field is shown
// whole and not cut by an edit.

#include "gui/list_view.h"
#include "model/catalogue.h"
#include "store/text_codec.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/hostile_files.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolTip>

namespace anketer::testing {
namespace {

struct TextField {
    const char *name;
    int limit;
};

// Every labelled edit of the window, document fields and entry editors alike.
std::vector<TextField> textFields()
{
    std::vector<TextField> fields;
    for (const CatalogueEntry &entry : catalogue())
        if (entry.kind == Kind::LabeledEdit)
            fields.push_back({entry.name, entry.limit});
    return fields;
}

QString limitMessage(int limit)
{
    return u"В поле помещается не больше %1 знаков, лишние не вставлены"_qs.arg(limit);
}

const QString RefusedMessage = u"Эти знаки нельзя сохранить в анкете, они не вставлены: "_qs;

class HostileTextTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The dependent field takes input only while its box is ticked.
        field("chbxArmy").setChecked(true);
    }

    // Pastes text with Ctrl+V where the field's cursor is, as the user does.
    QLineEdit *paste(const char *name, const QString &text)
    {
        auto *edit = get<QLineEdit>(name);
        // Clicked into: the caret and the selection stay where the test put
        // them, also when the page shown moves the focus there first.
        const int cursor = edit->cursorPosition();
        const int start = edit->selectionStart();
        const auto selected = int(edit->selectedText().size());
        showPage(pageOf(name));
        edit->setFocus(Qt::MouseFocusReason);
        if (selected > 0)
            edit->setSelection(start, selected);
        else
            edit->setCursorPosition(cursor);
        QToolTip::hideText();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return edit;
    }
};

TEST_F(HostileTextTest, EveryTextFieldKeepsOnlyWhatItCanStoreAndSaysWhy)
{
    const QString c0 = QString(QChar(0x01)) + QChar(0x00) + QChar(0x1b);
    const struct {
        const char *what;
        QString pasted;
        QString kept;
        QString why;
    } cases[] = {
        {"characters outside Windows-1251", u"Ок😀中€"_qs, u"Ок€"_qs, RefusedMessage + u"😀 中"_qs},
        {"line breaks and tabs", u"а\r\nб\tв"_qs, u"абв"_qs,
         RefusedMessage + u"U+000D U+000A U+0009"_qs},
        {"other control characters", u"а"_qs + c0 + QChar(0x7f) + QChar(0x85) + u"б"_qs, u"аб"_qs,
         RefusedMessage + u"U+0001 U+0000 U+001B U+007F U+0085"_qs},
        {"a lone half of a surrogate pair", u"а"_qs + QChar(0xd83d) + u"б"_qs, u"аб"_qs,
         RefusedMessage + u"U+D83D"_qs},
        {"only what cannot be stored", u"😀"_qs, QString(), RefusedMessage + u"😀"_qs},
    };
    for (const TextField &f : textFields()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.what);
            field(f.name).setText(QString());
            QLineEdit *edit = paste(f.name, c.pasted);
            const QString kept = c.kept.left(f.limit);
            EXPECT_EQ(str(edit->text()), str(kept));
            EXPECT_EQ(str(field(f.name).text()), str(kept));
            EXPECT_EQ(str(QToolTip::text()), str(c.why));
        }
    }
}

TEST_F(HostileTextTest, EveryTextFieldCutsAPasteAtItsLimitAndSaysWhy)
{
    for (const TextField &f : textFields()) {
        SCOPED_TRACE(f.name);
        ASSERT_GT(f.limit, 0);
        field(f.name).setText(u"я"_qs);
        get<QLineEdit>(f.name)->setCursorPosition(0);
        QLineEdit *edit = paste(f.name, QString(f.limit + 10, u'ж'));
        // The paste takes the room there is, before the text that was there.
        EXPECT_EQ(str(edit->text()), str(QString(f.limit - 1, u'ж') + u"я"_qs));
        EXPECT_EQ(edit->cursorPosition(), f.limit - 1);
        EXPECT_EQ(str(field(f.name).text()), str(edit->text()));
        EXPECT_EQ(str(QToolTip::text()), str(limitMessage(f.limit)));

        // Both at once: what cannot be stored takes no room.
        field(f.name).setText(QString());
        paste(f.name, u"😀\n"_qs + QString(f.limit, u'ж') + u"z"_qs);
        EXPECT_EQ(str(edit->text()), str(QString(f.limit, u'ж')));
        EXPECT_EQ(str(QToolTip::text()),
                  str(RefusedMessage + u"😀 U+000A\n"_qs + limitMessage(f.limit)));

        // A full field takes nothing more.
        paste(f.name, u"ы"_qs);
        EXPECT_EQ(str(edit->text()), str(QString(f.limit, u'ж')));
        EXPECT_EQ(str(QToolTip::text()), str(limitMessage(f.limit)));
    }
}

TEST_F(HostileTextTest, APasteIntoTheMiddleKeepsTheTextAroundIt)
{
    field("lbedSurname").setText(u"Иванов"_qs);
    get<QLineEdit>("lbedSurname")->setCursorPosition(3);
    QLineEdit *edit = paste("lbedSurname", u"-\t中-"_qs);
    EXPECT_EQ(str(edit->text()), "Ива--нов");
    EXPECT_EQ(edit->cursorPosition(), 5);

    // Replacing a selection: the selected text goes, the rest of the paste is checked.
    edit->setSelection(0, 3);
    paste("lbedSurname", u"Пе😀т"_qs);
    EXPECT_EQ(str(edit->text()), "Пет--нов");
    EXPECT_EQ(str(field("lbedSurname").text()), "Пет--нов");
}

TEST_F(HostileTextTest, WhatTheFieldsShowIsWhatSaveWrites)
{
    const QString hostile = u"Ё😀\r\n\t中ж"_qs + QString(100, u'ю');
    for (const TextField &f : textFields())
        paste(f.name, hostile);
    for (const char *add : {"bbChildAdd", "bbBrotherAdd", "bbFriendAdd", "bbCountryAdd"}) {
        showPage(pageOf(add));
        QTest::mouseClick(get(add), Qt::LeftButton);
    }
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));

    QTemporaryDir folder;
    const QString path = folder.filePath(u"анкета.sha"_qs);
    dialogs.files = {path};
    get<QAction>("miSaveAs")->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Questionnaire reopened;
    reopened.openBytes(file.readAll());

    for (const TextField &f : textFields()) {
        const QString shown = get<QLineEdit>(f.name)->text();
        EXPECT_EQ(shown.size(), f.limit) << f.name;
        EXPECT_TRUE(shown.startsWith(u"Ёж"_qs)) << f.name << ": " << str(shown);
        if (reopened.field(f.name).tag() == DocumentTag) {
            EXPECT_EQ(str(reopened.field(f.name).text()), str(shown)) << f.name;
        }
    }
    // Each list shows the row its editors made, and the file holds that row.
    for (const char *list : {"lvChildren", "lvBrothers", "lvFriends", "lvCountries"}) {
        SCOPED_TRACE(list);
        const QAbstractItemModel *view = get<ReportListView>(list)->model();
        ASSERT_EQ(view->rowCount(), 1);
        const Field &saved = reopened.field(list);
        ASSERT_EQ(saved.rowCount(), 1);
        const ListRow &row = saved.row(0);
        EXPECT_EQ(str(view->index(0, 0).data().toString()), str(fromWindows1251(row.caption)));
        for (qsizetype i = 0; i < row.subItems.size(); ++i)
            EXPECT_EQ(str(view->index(0, int(i + 1)).data().toString()),
                      str(fromWindows1251(row.subItems[i])))
                << "column " << i + 1;
    }
}

// A file may hold texts that the fields would not take from the user: longer
// than the limit, or with control characters. They are shown as they are, an
// edit elsewhere in the text keeps them, and the text cannot grow.
TEST_F(HostileTextTest, ATextFromAFileIsShownWholeAndAnEditKeepsIt)
{
    const QByteArray longSurname(255, 'a');
    const QByteArray withControls("a\tb\r\nc");
    const QByteArray bytes = fileHeader() + surnameRecord(longSurname) +
                             recordBytes("lbedName", "TLabeledEdit", shortString(withControls));
    QTemporaryDir folder;
    const QString path = folder.filePath(u"из файла.sha"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    dialogs.files = {path};
    get<QAction>("miOpen")->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));

    auto *surname = get<QLineEdit>("lbedSurname");
    EXPECT_EQ(surname->text().size(), 255);
    surname->setCursorPosition(255);
    paste("lbedSurname", u"b"_qs);
    EXPECT_EQ(str(surname->text()), std::string(255, 'a'));
    EXPECT_EQ(str(QToolTip::text()), str(limitMessage(40)));
    surname->setFocus();
    QTest::keyClick(surname, Qt::Key_Backspace);
    EXPECT_EQ(field("lbedSurname").textBytes(), QByteArray(254, 'a'));

    auto *name = get<QLineEdit>("lbedName");
    EXPECT_EQ(str(name->text()), "a\tb\r\nc");
    name->setCursorPosition(name->text().size());
    paste("lbedName", u"д\n"_qs);
    EXPECT_EQ(str(name->text()), "a\tb\r\ncд");
    EXPECT_EQ(field("lbedName").text(), name->text());

    dialogs.files.clear();
    get<QAction>("miSave")->trigger();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Questionnaire reopened;
    reopened.openBytes(file.readAll());
    EXPECT_EQ(reopened.field("lbedSurname").textBytes(), QByteArray(254, 'a'));
    EXPECT_EQ(reopened.field("lbedName").text(), name->text());
}

// The number and date boxes take only their own kind of text: hostile text
// leaves them and the questionnaire with a value they can hold.
TEST_F(HostileTextTest, NumberAndDateBoxesRefuseHostileText)
{
    auto *spin = get<QSpinBox>("seChildChildrenCount");
    showPage(pageOf("seChildChildrenCount"));
    spin->setFocus();
    const int spinBefore = spin->value();
    spin->selectAll();
    QGuiApplication::clipboard()->setText(u"😀\n\x01"_qs);
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin->value(), spinBefore);
    EXPECT_EQ(field("seChildChildrenCount").spinValue(), spin->value());

    auto *date = get<QDateEdit>("dtpBirthday");
    showPage(pageOf("dtpBirthday"));
    date->setFocus();
    const QDate dateBefore = date->date();
    QGuiApplication::clipboard()->setText(u"中\t31.02.1850\r\n"_qs);
    QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(date->date(), dateBefore);
    EXPECT_EQ(field("dtpBirthday").day(), date->date());
}

} // namespace
} // namespace anketer::testing
