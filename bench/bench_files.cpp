#include "bench/bench_files.h"

#include "model/questionnaire.h"
#include "store/text_codec.h"

#include <QDate>

namespace anketer::bench {

namespace {

void fillIn(Questionnaire &q)
{
    for (int i = 0; i < q.componentCount(); ++i) {
        Field &field = q.component(i);
        if (field.tag() != DocumentTag)
            continue;
        switch (field.kind()) {
        case Kind::Edit:
        case Kind::LabeledEdit:
            field.setText(QStringLiteral("Текст поля ") + QString::number(i));
            break;
        case Kind::DateTimePicker:
            field.setDay(QDate(1960, 1, 1).addDays(i * 97));
            break;
        case Kind::CheckBox:
            field.setChecked(i % 2 == 0);
            break;
        case Kind::ComboBox:
            field.setItemIndex(1);
            break;
        default:
            break;
        }
    }
    const char *lists[] = {"lvChildren", "lvBrothers", "lvFriends", "lvCountries"};
    for (const char *name : lists) {
        Field &list = q.field(name);
        const int columnCount = int(columns(list.index()).size());
        for (int row = 0; row < 3; ++row) {
            list.appendRow(toWindows1251(QStringLiteral("Запись %1").arg(row), u"bench"));
            for (int column = 1; column < columnCount; ++column)
                list.appendSubItem("01.02.19" + QByteArray::number(70 + row));
        }
    }
}

} // namespace

QByteArray typicalQuestionnaire()
{
    Questionnaire q;
    fillIn(q);
    return q.saveBytes();
}

QByteArray questionnaireWithRows(qsizetype rows)
{
    Questionnaire q;
    fillIn(q);
    Field &friends = q.field("lvFriends");
    friends.clearRows();
    for (qsizetype row = 0; row < rows; ++row) {
        friends.appendRow(toWindows1251(QStringLiteral("Петров Пётр %1").arg(row), u"bench"));
        friends.appendSubItem("01.02.1970");
    }
    return q.saveBytes();
}

QByteArray questionnaireWithSubItems(qsizetype subItems)
{
    Questionnaire q;
    fillIn(q);
    Field &friends = q.field("lvFriends");
    friends.clearRows();
    friends.appendRow(toWindows1251(QStringLiteral("Петров Пётр"), u"bench"));
    for (qsizetype item = 0; item < subItems; ++item)
        friends.appendSubItem("01.02.1970");
    return q.saveBytes();
}

qint64 recordCount(const QByteArray &bytes)
{
    Questionnaire q;
    return q.openBytes(bytes);
}

} // namespace anketer::bench
