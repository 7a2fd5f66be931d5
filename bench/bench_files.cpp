/*
 * Makes questionnaires in memory from invented data and returns them as saved bytes, for
 * benchmarks that need input of a chosen size. The builders share one routine that fills the form;
 * those that scale a list then clear its rows and add their own. List cells go in as Windows-1251
 * bytes, while the form's fields take Unicode text. The same filled form, with a numbered surname,
 * also supplies the drafts and versions written through the stores into a state folder.
 */
#include "bench/bench_files.h"

#include "model/catalogue.h"
#include "model/draft_store.h"
#include "model/questionnaire.h"
#include "model/state_folder.h"
#include "model/version_store.h"
#include "store/text_codec.h"

#include <QDate>
#include <QDir>

#include <span>

namespace anketer::bench {

namespace {

// Values come from the component's index, so repeated calls fill the form alike and neighbouring
// fields differ. Components without DocumentTag keep their initial state.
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
            // Days are spread by index: component 10 gets 970 days after 1 January 1960, which is
            // 28 August 1962.
            field.setDay(QDate(1960, 1, 1).addDays(i * 97));
            break;
        case Kind::CheckBox:
            field.setChecked(i % 2 == 0);
            break;
        case Kind::ComboBox:
            field.setItemIndex(1);
            break;
        // Other kinds are passed over here; the four lists are filled by name below.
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
            // Column 0 is the caption given to appendRow, so sub-items start at 1. Each holds a
            // date whatever its column's encoding: row 2 gets "01.02.1972".
            for (int column = 1; column < columnCount; ++column)
                list.appendSubItem("01.02.19" + QByteArray::number(70 + row));
        }
    }
}

// A cell as a person would have filled it in: names, dates, counts, "Нет",
// countries, many of them repeated from row to row as in a real list.
QByteArray cellBytes(ColumnEncoding encoding, qsizetype row)
{
    switch (encoding) {
    case ColumnEncoding::TrimmedText:
    case ColumnEncoding::Text:
        return toWindows1251(QStringLiteral("Петров Пётр %1").arg(row), u"bench");
    case ColumnEncoding::DateText:
        // The remainder keeps the year between 1950 and 1999, always two digits after "19": row 57
        // gives 50 + 7, so "01.02.1957".
        return "01.02.19" + QByteArray::number(50 + row % 50);
    case ColumnEncoding::Count:
        return QByteArray::number(row % 4);
    case ColumnEncoding::YesNo:
        return toWindows1251(row % 3 == 0 ? QStringLiteral("Да") : QStringLiteral("Нет"), u"bench");
    case ColumnEncoding::CountryText:
        return toWindows1251(row % 2 == 0 ? QStringLiteral("Франция") : QStringLiteral("Италия"),
                             u"bench");
    }
    return {};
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
    // Without this the three rows from fillIn would stay and the list would hold rows + 3. With
    // rows at 0 the list is saved empty.
    friends.clearRows();
    for (qsizetype row = 0; row < rows; ++row) {
        friends.appendRow(toWindows1251(QStringLiteral("Петров Пётр %1").arg(row), u"bench"));
        friends.appendSubItem("01.02.1970");
    }
    return q.saveBytes();
}

QByteArray questionnaireWithRowsInFourLists(qsizetype rows)
{
    Questionnaire q;
    fillIn(q);
    const char *lists[] = {"lvChildren", "lvBrothers", "lvFriends", "lvCountries"};
    for (int which = 0; which < 4; ++which) {
        Field &list = q.field(lists[which]);
        list.clearRows();
        const std::span<const ListColumn> listColumns = columns(list.index());
        // The remainder goes to the first lists, one row each, so the counts add up to rows: 10
        // rows are shared as 3, 3, 2 and 2. Below 4 rows the last lists stay empty.
        const qsizetype count = rows / 4 + (which < rows % 4 ? 1 : 0);
        for (qsizetype row = 0; row < count; ++row) {
            for (std::size_t column = 0; column < listColumns.size(); ++column) {
                const QByteArray cell = cellBytes(listColumns[column].encoding, row);
                // appendSubItem is given no row, so the order of calls decides where a cell lands:
                // the caption opens the row before its other columns follow.
                if (column == 0)
                    list.appendRow(cell);
                else
                    list.appendSubItem(cell);
            }
        }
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
    // With subItems at 0 the row is a caption alone.
    for (qsizetype item = 0; item < subItems; ++item)
        friends.appendSubItem("01.02.1970");
    return q.saveBytes();
}

void fillStateFolder(const QString &stateFolder, int drafts, int versions)
{
    // A fresh questionnaire for each number; the surname is what sets one traveller's bytes apart
    // from another's.
    const auto traveller = [](int which) {
        Questionnaire q;
        fillIn(q);
        q.field("lbedSurname").setText(QStringLiteral("Петров%1").arg(which));
        q.field("lbedName").setText(QStringLiteral("Пётр"));
        return q.saveBytes();
    };
    const DraftStore draftStore(QDir(stateFolder).filePath(QStringLiteral("drafts")));
    // Even drafts carry a file path and odd ones an empty one: of three drafts, 0 and 2 are tied
    // to d0.sha and d2.sha.
    for (int draft = 0; draft < drafts; ++draft)
        draftStore.write(newCopyId(), traveller(draft),
                         draft % 2
                             ? QString()
                             : QDir(stateFolder).filePath(QStringLiteral("d%1.sha").arg(draft)));
    // Versions cycle through four paths, so version 5 joins version 1 under client1.sha. Their
    // travellers are numbered from 1000, apart from the drafts' as long as there are no more than
    // 1000 drafts.
    const VersionStore versionStore(QDir(stateFolder).filePath(QStringLiteral("versions")));
    // A few files saved again and again, each save a version of its own.
    for (int version = 0; version < versions; ++version)
        versionStore.keep(QStringLiteral("/home/user/client%1.sha").arg(version % 4),
                          traveller(1000 + version));
}

qint64 recordCount(const QByteArray &bytes)
{
    // The count is what openBytes returns; the questionnaire it fills is dropped.
    Questionnaire q;
    return q.openBytes(bytes);
}

} // namespace anketer::bench
