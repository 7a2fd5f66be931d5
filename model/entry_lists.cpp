#include "model/entry_lists.h"

#include "model/date_text.h"
#include "model/questionnaire.h"
#include "model/yes_no.h"
#include "store/errors.h"
#include "store/text_codec.h"
#include "store/visible_text.h"

#include <limits>
#include <optional>
#include <span>

namespace anketer {

namespace {

// A check box's column in Windows-1251: "Да" / "Нет".
const QByteArray &yesNoBytes(bool yes)
{
    static const QByteArray words[] = {toWindows1251(yesNoText(false), u""),
                                       toWindows1251(yesNoText(true), u"")};
    return words[yes ? 1 : 0];
}

QByteArray trimmedName(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && uchar(text.at(begin)) <= 0x20)
        ++begin;
    while (end > begin && uchar(text.at(end - 1)) <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Decimal with an optional sign and nothing else: no blanks, no hex prefixes.
// A value outside 32 bits is not an integer value either.
qint32 parseInteger(const QByteArray &text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == '+' || text.at(pos) == '-'))
        negative = text.at(pos++) == '-';
    const qint64 limit = negative ? qint64(std::numeric_limits<qint32>::max()) + 1
                                  : qint64(std::numeric_limits<qint32>::max());
    qint64 value = 0;
    bool valid = pos < text.size();
    for (; valid && pos < text.size(); ++pos) {
        const char c = text.at(pos);
        if (c < '0' || c > '9')
            valid = false;
        else
            valid = (value = value * 10 + (c - '0')) <= limit;
    }
    if (!valid)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                                .arg(visibleText(fromWindows1251(text))));
    return qint32(negative ? -value : value);
}

QByteArray storable(const QString &text, const Field &field)
{
    return toWindows1251(text, QString::fromLatin1(field.name()));
}

} // namespace

EntryLists::EntryLists(Questionnaire &questionnaire) : m_questionnaire(questionnaire)
{
    // The list views in component order: children, brothers and sisters, friends, trips.
    const auto entries = catalogue();
    std::size_t id = 0;
    for (int i = 0; i < int(entries.size()); ++i) {
        if (entries[size_t(i)].kind != Kind::ListView)
            continue;
        BoundList &bound = m_lists.at(id++);
        bound.columns = entries[size_t(i)].columns;
        bound.list = &questionnaire.component(i);
        for (std::size_t column = 0; column < bound.columns.size(); ++column)
            bound.editors.at(column) = &questionnaire.field(bound.columns[column].editor);
        bound.firstEditor = bound.editors[0];
        // The three lists of people want a name in their first column.
        bound.nameCheck = bound.columns[0].encoding == ColumnEncoding::TrimmedText;
    }
}

void EntryLists::listChanged(Field &list, qsizetype row, ItemChange change)
{
    for (const BoundList &bound : m_lists)
        if (bound.list == &list)
            return copyBack(bound, list, row, change);
}

// The text a column gets from its editor on Add and Edit.
QByteArray EntryLists::columnText(const BoundList &bound, int column) const
{
    const Field &editor = *bound.editors[column];
    switch (bound.columns[column].encoding) {
    case ColumnEncoding::TrimmedText:
        return trimmedName(editor.textBytes());
    case ColumnEncoding::Text:
        return editor.textBytes();
    case ColumnEncoding::DateText:
        return storable(dateText(editor.date()), editor);
    case ColumnEncoding::Count:
        return QByteArray::number(editor.spinValue());
    case ColumnEncoding::YesNo:
        return yesNoBytes(editor.checked());
    case ColumnEncoding::CountryText:
        return storable(editor.selectedItemText(), editor);
    }
    return {};
}

// A row's texts from the editors; none when the list wants a name and the
// editors give only blanks.
std::optional<ListRow> EntryLists::rowFromEditors(const BoundList &bound) const
{
    ListRow row{columnText(bound, 0), {}};
    if (bound.nameCheck && row.caption.isEmpty())
        return std::nullopt;
    for (int column = 1; column < int(bound.columns.size()); ++column)
        row.subItems.append(columnText(bound, column));
    return row;
}

// Copy-back of one column's text into its editor; throws where the text does not fit.
void EntryLists::applyColumn(const BoundList &bound, int column, const QByteArray &text)
{
    Field &editor = *bound.editors[column];
    switch (bound.columns[column].encoding) {
    case ColumnEncoding::TrimmedText:
    case ColumnEncoding::Text:
        editor.setTextBytes(text);
        return;
    case ColumnEncoding::DateText:
        // A row's date reads a short year as its column does everywhere.
        editor.setDate(
            parseDateText(fromWindows1251(text), shortYearOf(bound.columns[column])));
        return;
    case ColumnEncoding::Count:
        editor.setSpinValue(parseInteger(text)); // the spin edit clamps into its range
        return;
    case ColumnEncoding::YesNo:
        // The first character of an empty text lies outside it.
        if (text.isEmpty())
            throw ERangeError(QStringLiteral("Range check error"));
        editor.setChecked(text.at(0) == yesNoBytes(true).at(0));
        return;
    case ColumnEncoding::CountryText: {
        // Only a hand-made file carries a country outside the list; the selector
        // then shows none rather than keeping a country the row does not name.
        const qsizetype index = text.isEmpty() ? -1 : editor.items().indexOf(fromWindows1251(text));
        editor.setItemIndex(qint32(index));
        return;
    }
    }
}

void EntryLists::add(const BoundList &bound)
{
    m_questionnaire.ui().setFocusTo(*bound.firstEditor);
    // Every text is made before the row is appended, so a text that cannot be
    // stored leaves no half-built row behind.
    const std::optional<ListRow> row = rowFromEditors(bound);
    if (!row)
        return;
    bound.list->appendRow(row->caption);
    for (const QByteArray &subItem : row->subItems)
        bound.list->appendSubItem(subItem);
}

void EntryLists::edit(const BoundList &bound)
{
    m_questionnaire.ui().setFocusTo(*bound.firstEditor);
    Field &list = *bound.list;
    const qsizetype row = list.selectedIndex();
    if (row < 0)
        return;
    const std::optional<ListRow> texts = rowFromEditors(bound);
    if (!texts)
        return;
    // By position, never appended: a short row from a hand-made file stops with
    // the list-index error at its first missing sub-item, the earlier ones replaced.
    list.setRowCaption(row, texts->caption);
    for (qsizetype subItem = 0; subItem < texts->subItems.size(); ++subItem)
        list.setRowSubItem(row, subItem, texts->subItems.at(subItem));
}

void EntryLists::remove(const BoundList &bound)
{
    Field &list = *bound.list;
    if (list.selectedIndex() < 0)
        return;
    // The question names the row it would delete, for a screen reader, as
    // the list reads it: each cell with its column, an empty one as such.
    QStringList cells;
    const qsizetype selected = list.selectedIndex();
    for (std::size_t column = 0; column < bound.columns.size(); ++column) {
        const qsizetype cell = qsizetype(column);
        const QString text = cell < list.cellCount(selected)
                                 ? fromWindows1251(list.cell(selected, cell))
                                 : QString();
        cells.append(QStringLiteral("%1: %2").arg(QString::fromUtf8(bound.columns[column].caption),
                                                  text.isEmpty() ? QStringLiteral("пусто") : text));
    }
    if (!m_questionnaire.ui().askYesNoAbout(QStringLiteral("Удалить эту запись?"),
                                            QStringLiteral("Удаление!"),
                                            cells.join(QStringLiteral(", "))))
        return;
    // The question is modal, yet the selection is read again after it.
    const qsizetype row = list.selectedIndex();
    if (row >= 0 && row < list.rowCount())
        list.deleteRow(row);
}

void EntryLists::keyDown(const BoundList &bound, int key)
{
    if (isDeleteKey(key))
        remove(bound);
}

void EntryLists::copyBack(const BoundList &bound, Field &list, qsizetype row, ItemChange change)
{
    if (change != ItemChange::State || row < 0 || row >= list.rowCount())
        return;
    if (list.cellCount(row) < 2) // a caption without sub-items copies nothing back
        return;
    // Column by column, each at once: a failing column leaves the earlier ones applied.
    applyColumn(bound, 0, list.cell(row, 0).toByteArray());
    for (int column = 1; column < int(bound.columns.size()); ++column)
        applyColumn(bound, column, list.rowSubItem(row, column - 1));
}

EntryLists::BoundList &EntryLists::boundList(int list)
{
    for (BoundList &bound : m_lists)
        if (bound.list->index() == list)
            return bound;
    throw EComponentError(QStringLiteral("Компонент %1 не является списком").arg(list));
}

void EntryLists::run(int list, ListCommand command)
{
    BoundList &bound = boundList(list);
    switch (command) {
    case ListCommand::Add:
        return add(bound);
    case ListCommand::Delete:
        return remove(bound);
    case ListCommand::Edit:
        return edit(bound);
    case ListCommand::None:
        return;
    }
}

void EntryLists::keyDown(int list, int key, Qt::KeyboardModifiers)
{
    keyDown(boundList(list), key);
}

} // namespace anketer
