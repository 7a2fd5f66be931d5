#include "model/entry_lists.h"

#include "store/date_text.h"
#include "store/errors.h"
#include "model/questionnaire.h"
#include "store/text_codec.h"
#include "store/visible_text.h"

#include <limits>
#include <optional>
#include <span>

namespace anketer {

namespace {

// How one column's text is made from its editor and read back into it.
enum class Encoding {
    TrimmedText, // codes 0 to 32 removed at both ends when written, as stored when read
    Text,        // as typed
    DateText,    // the picker's day in the current short date pattern
    Count,       // the spin value in decimal
    YesNo,       // "Да" / "Нет"; read by the first character only
    CountryText, // the selected item's text, empty for none
};

struct ColumnLayout {
    const char *editor;
    Encoding encoding;
};

constexpr ColumnLayout childColumns[] = {
    {"lbedChildName", Encoding::TrimmedText}, {"dtpChildBirthday", Encoding::DateText},
    {"lbedChildPartner", Encoding::Text},     {"seChildChildrenCount", Encoding::Count},
    {"chbxChildWithYou", Encoding::YesNo},
};
constexpr ColumnLayout brotherColumns[] = {
    {"lbedBrotherName", Encoding::TrimmedText}, {"dtpBrotherBirthday", Encoding::DateText},
    {"lbedBrotherPartner", Encoding::Text},     {"seBrotherChildrenCount", Encoding::Count},
    {"chbxBrotherWithYou", Encoding::YesNo},
};
constexpr ColumnLayout friendColumns[] = {
    {"lbedFriendName", Encoding::TrimmedText},
    {"dtpFriendBirthday", Encoding::DateText},
};
constexpr ColumnLayout countryColumns[] = {
    {"dtpVisaStart", Encoding::DateText},  {"dtpVisaEnd", Encoding::DateText},
    {"cbxCountry", Encoding::CountryText}, {"dtpVisaDate", Encoding::DateText},
    {"lbedVisaType", Encoding::Text},      {"lbedCountryWhere", Encoding::Text},
};

const QByteArray YesText = QByteArrayLiteral("\xC4\xE0");    // "Да"
const QByteArray NoText = QByteArrayLiteral("\xCD\xE5\xF2"); // "Нет"
constexpr char YesFirstByte = '\xC4';                        // "Д"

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

struct EntryLists::Layout {
    const char *list;
    const char *firstEditor;
    bool nameCheck; // column 0 must hold more than blanks and control characters
    std::span<const ColumnLayout> columns;
};

EntryLists::EntryLists(Questionnaire &questionnaire) : m_questionnaire(questionnaire)
{
    static const Layout layouts[ListCount] = {
        {"lvChildren", "lbedChildName", true, childColumns},
        {"lvBrothers", "lbedBrotherName", true, brotherColumns},
        {"lvFriends", "lbedFriendName", true, friendColumns},
        {"lvCountries", "dtpVisaStart", false, countryColumns},
    };
    for (int id = 0; id < ListCount; ++id) {
        const Layout &layout = layouts[id];
        BoundList &bound = m_lists[id];
        bound.layout = &layout;
        bound.list = &questionnaire.field(layout.list);
        bound.firstEditor = &questionnaire.field(layout.firstEditor);
        for (std::size_t column = 0; column < layout.columns.size(); ++column)
            bound.editors[column] = &questionnaire.field(layout.columns[column].editor);
    }
    m_questionnaire.setListChangeHandler(
        [this](Field &list, qsizetype row, ItemChange change) { listChanged(list, row, change); });
}

EntryLists::~EntryLists()
{
    m_questionnaire.setListChangeHandler({});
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
    switch (bound.layout->columns[column].encoding) {
    case Encoding::TrimmedText:
        return trimmedName(editor.textBytes());
    case Encoding::Text:
        return editor.textBytes();
    case Encoding::DateText:
        return storable(dateText(editor.date()), editor);
    case Encoding::Count:
        return QByteArray::number(editor.spinValue());
    case Encoding::YesNo:
        return editor.checked() ? YesText : NoText;
    case Encoding::CountryText:
        return storable(editor.selectedItemText(), editor);
    }
    return {};
}

// A row's texts from the editors; none when the list wants a name and the
// editors give only blanks.
std::optional<ListRow> EntryLists::rowFromEditors(const BoundList &bound) const
{
    ListRow row{columnText(bound, 0), {}};
    if (bound.layout->nameCheck && row.caption.isEmpty())
        return std::nullopt;
    for (int column = 1; column < int(bound.layout->columns.size()); ++column)
        row.subItems.append(columnText(bound, column));
    return row;
}

// Copy-back of one column's text into its editor; throws where the text does not fit.
void EntryLists::applyColumn(const BoundList &bound, int column, const QByteArray &text)
{
    Field &editor = *bound.editors[column];
    switch (bound.layout->columns[column].encoding) {
    case Encoding::TrimmedText:
    case Encoding::Text:
        editor.setTextBytes(text);
        return;
    case Encoding::DateText:
        editor.setDate(parseDateText(fromWindows1251(text)));
        return;
    case Encoding::Count:
        editor.setSpinValue(parseInteger(text)); // the spin edit clamps into its range
        return;
    case Encoding::YesNo:
        // The first character of an empty text lies outside it.
        if (text.isEmpty())
            throw ERangeError(QStringLiteral("Range check error"));
        editor.setChecked(text.at(0) == YesFirstByte);
        return;
    case Encoding::CountryText: {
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
    if (!m_questionnaire.ui().askYesNo(QStringLiteral("Удалить эту запись?"),
                                       QStringLiteral("Удаление!")))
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
    for (int column = 1; column < int(bound.layout->columns.size()); ++column)
        applyColumn(bound, column, list.rowSubItem(row, column - 1));
}

void EntryLists::bbChildAddClick()
{
    add(m_lists[Children]);
}
void EntryLists::bbChildDeleteClick()
{
    remove(m_lists[Children]);
}
void EntryLists::bbChildEditClick()
{
    edit(m_lists[Children]);
}
void EntryLists::lvChildrenKeyDown(int key, Qt::KeyboardModifiers)
{
    keyDown(m_lists[Children], key);
}
void EntryLists::lvChildrenChange(Field &list, qsizetype row, ItemChange change)
{
    copyBack(m_lists[Children], list, row, change);
}

void EntryLists::bbBrotherAddClick()
{
    add(m_lists[Brothers]);
}
void EntryLists::bbBrotherDeleteClick()
{
    remove(m_lists[Brothers]);
}
void EntryLists::bbBrotherEditClick()
{
    edit(m_lists[Brothers]);
}
void EntryLists::lvBrothersKeyDown(int key, Qt::KeyboardModifiers)
{
    keyDown(m_lists[Brothers], key);
}
void EntryLists::lvBrothersChange(Field &list, qsizetype row, ItemChange change)
{
    copyBack(m_lists[Brothers], list, row, change);
}

void EntryLists::bbFriendAddClick()
{
    add(m_lists[Friends]);
}
void EntryLists::bbFriendDeleteClick()
{
    remove(m_lists[Friends]);
}
void EntryLists::bbFriendEditClick()
{
    edit(m_lists[Friends]);
}
void EntryLists::lvFriendsKeyDown(int key, Qt::KeyboardModifiers)
{
    keyDown(m_lists[Friends], key);
}
void EntryLists::lvFriendsChange(Field &list, qsizetype row, ItemChange change)
{
    copyBack(m_lists[Friends], list, row, change);
}

void EntryLists::bbCountryAddClick()
{
    add(m_lists[Countries]);
}
void EntryLists::bbCountryDeleteClick()
{
    remove(m_lists[Countries]);
}
void EntryLists::bbCountryEditClick()
{
    edit(m_lists[Countries]);
}
void EntryLists::lvCountriesKeyDown(int key, Qt::KeyboardModifiers)
{
    keyDown(m_lists[Countries], key);
}
void EntryLists::lvCountriesChange(Field &list, qsizetype row, ItemChange change)
{
    copyBack(m_lists[Countries], list, row, change);
}

} // namespace anketer
