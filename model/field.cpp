/*
 * Holds one component's value and turns each real change into notifications. A value setter first
 * refuses or adjusts what it is given, returns early when nothing would change, stores the result
 * and only then announces it, so handlers read the new state. Two channels carry the news: the
 * owner's field and list events, and notify, which reaches the observers that display the field.
 * List edits also bracket structural changes with a notice before and after, unless a bulk update
 * is running, when the list is just marked dirty.
 */
#include "model/field.h"

#include "model/date_text.h"
#include "model/questionnaire.h"
#include "store/errors.h"
#include "store/text_codec.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace anketer {

namespace {

// The last day a date picker can show, 9999-12-31.
constexpr double MaxDay = 2958465.0;

[[noreturn]] void raiseListIndex(qsizetype index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// The value a picker takes for value: the new day with the picker's own time
// of day. The time of day is the picker's constant, not read back from its
// last value: at days of 65536 and beyond a serial holds the fraction with
// fewer bits, and a time of day taken from there would stay rounded for every
// later day. Throws the picker's error for a refused day.
double pickedDate(double value)
{
    if (!std::isfinite(value))
        throw EDateTimeError(QStringLiteral("Invalid date"));
    // The incoming time of day is dropped: 45000.25 becomes about 45000.8344. A negative day takes
    // its fraction away from zero, so truncating the result gives the same whole day for the range
    // checks. 1.9 counts as day 1 and is refused, while 2958465.5 still passes as the last day.
    const double whole = std::trunc(value);
    const double fraction = Field::InitialTimeOfDay;
    const double result = whole < 0 ? whole - fraction : whole + fraction;
    const double day = std::trunc(result);
    if (day < Field::MinDate)
        throw EDateTimeError(
            QStringLiteral("Date is less than minimum of %1")
                .arg(dateText(dateFromSerial(Field::MinDate), currentDatePattern())));
    if (day > MaxDay)
        throw EDateTimeError(QStringLiteral("Date exceeds maximum of %1")
                                 .arg(dateText(dateFromSerial(MaxDay), currentDatePattern())));
    return result;
}

QStringList itemsOf(int combo)
{
    QStringList items;
    for (const char *item : comboItems(combo))
        items.append(QString::fromUtf8(item));
    return items;
}

} // namespace

// The owner and the entry are kept by reference and must outlive the field. index also selects the
// combo's item list, so it has to be the component's own position in the catalogue.
Field::Field(FieldEvents &owner, const CatalogueEntry &entry, int index)
    : m_owner(owner), m_entry(entry), m_index(index), m_kind(entry.kind), m_name(entry.name),
      m_className(anketer::className(entry.kind)), m_tag(entry.tag),
      m_enabled(!entry.startsDisabled)
{
    // A picker starts at today with the constant time of day, the same form pickedDate produces,
    // so setting today's date on a fresh field counts as no change.
    if (m_kind == Kind::DateTimePicker)
        m_date = std::trunc(nowSerial()) + InitialTimeOfDay;
    if (m_kind == Kind::ComboBox)
        m_items = itemsOf(index);
    if (entry.text)
        m_caption = QString::fromUtf8(entry.text);
}

QString Field::text() const
{
    return fromWindows1251(m_text);
}

void Field::setText(const QString &text)
{
    setTextBytes(toWindows1251(text, QString::fromLatin1(m_name)));
}

void Field::setTextBytes(const QByteArray &bytes)
{
    // Equal bytes end here, which also stops a change handler that writes the same text back from
    // raising the event again.
    if (bytes == m_text)
        return;
    m_text = bytes;
    m_owner.fieldTextChanged(*this);
}

void Field::setDate(double value)
{
    // A refused day throws before m_date is touched. Comparing after the conversion means two
    // times on one day are equal: 45000.1 and 45000.9 give the same serial, and the second raises
    // nothing.
    const double result = pickedDate(value);
    if (result == m_date)
        return;
    m_date = result;
    m_owner.fieldValueChanged(*this);
}

// Runs setDate's conversion and drops the result, so it throws for exactly the values setDate
// would refuse.
void Field::checkDate(double value) const
{
    (void)pickedDate(value);
}

QDate Field::day() const
{
    return dateFromSerial(m_date);
}

void Field::setDay(QDate day)
{
    // An invalid day gives serial 0, which lies before the minimum.
    setDate(serialFromDate(day));
}

void Field::setSpinValue(qint32 value)
{
    // Equal bounds, a limit of 0, mean no range, and the value is stored as given. With a limit of
    // 10, 15 becomes 10 and -3 becomes 0; a field already at 10 that is given 15 raises no event.
    if (minValue() != maxValue())
        value = std::clamp(value, minValue(), maxValue());
    if (value == m_spin)
        return;
    m_spin = value;
    m_owner.fieldValueChanged(*this);
}

void Field::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    m_owner.fieldClicked(*this);
}

void Field::setItemIndex(qint32 index)
{
    // An index outside the items clears the selection instead of throwing: with three items, 3
    // gives -1. This keeps m_itemIndex either -1 or valid for selectedItemText.
    if (index < 0 || index >= m_items.size())
        index = -1;
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    m_owner.fieldValueChanged(*this);
}

QString Field::selectedItemText() const
{
    return m_itemIndex < 0 ? QString() : m_items.at(m_itemIndex);
}

QList<ListRow> Field::rows() const
{
    QList<ListRow> all;
    all.reserve(m_rows.size());
    for (qsizetype index = 0; index < m_rows.size(); ++index)
        all.append(row(index));
    return all;
}

void Field::appendRow(QByteArrayView caption)
{
    // The new row's index is taken before the append, since observers are told the position both
    // before and after the row exists.
    const qsizetype row = m_rows.size();
    if (m_owner.inBulkUpdate()) {
        m_rows.append(caption);
        m_owner.markRowsDirty(*this);
        return;
    }
    m_owner.notify([&](FieldObserver &o) { o.rowsAboutToBeInserted(*this, row, row); });
    m_rows.append(caption);
    m_owner.notify([&](FieldObserver &o) { o.rowsInserted(*this, row, row); });
}

void Field::appendSubItem(QByteArrayView text)
{
    // Sub-items go to the last row only, so a row's caption must be appended first; with no rows
    // the error reports index -1.
    if (m_rows.isEmpty())
        raiseListIndex(-1);
    m_rows.appendToLast(text);
    if (m_owner.inBulkUpdate()) {
        m_owner.markRowsDirty(*this);
        return;
    }
    const qsizetype row = m_rows.size() - 1;
    m_owner.notify([&](FieldObserver &o) { o.rowChanged(*this, row); });
}

void Field::clearRows()
{
    const bool wasSelected = m_selected >= 0;
    if (m_owner.inBulkUpdate()) {
        m_rows.clear();
        m_selected = -1;
        m_owner.markRowsDirty(*this);
    } else {
        m_owner.notify([&](FieldObserver &o) { o.rowsAboutToBeReset(*this); });
        m_rows.clear();
        // The selection is dropped between the two reset notices, so an observer reading the list
        // at rowsReset finds no index into removed rows.
        m_selected = -1;
        m_owner.notify([&](FieldObserver &o) { o.rowsReset(*this); });
    }
    // Rows that are removed raise no state change, so nothing is copied back.
    if (wasSelected)
        m_owner.notify([&](FieldObserver &o) { o.selectionChanged(*this); });
}

void Field::setRowCaption(qsizetype row, const QByteArray &caption)
{
    if (row < 0 || row >= m_rows.size())
        raiseListIndex(row);
    if (m_rows.cell(row, 0) == caption)
        return;
    m_rows.replace(row, 0, caption);
    m_owner.notify([&](FieldObserver &o) { o.rowChanged(*this, row); });
    m_owner.listItemChanged(*this, row, ItemChange::Text);
}

void Field::setRowSubItem(qsizetype row, qsizetype subItem, const QByteArray &text)
{
    if (row < 0 || row >= m_rows.size())
        raiseListIndex(row);
    // Cell 0 is the caption, so sub-item n lies in cell n + 1. A row of three cells has sub-items
    // 0 and 1, and 2 is refused.
    if (subItem < 0 || subItem >= m_rows.cellCount(row) - 1)
        raiseListIndex(subItem);
    if (m_rows.cell(row, subItem + 1) == text)
        return;
    m_rows.replace(row, subItem + 1, text);
    m_owner.notify([&](FieldObserver &o) { o.rowChanged(*this, row); });
    m_owner.listItemChanged(*this, row, ItemChange::Text);
}

QByteArray Field::rowSubItem(qsizetype row, qsizetype subItem) const
{
    if (row < 0 || row >= m_rows.size())
        raiseListIndex(row);
    if (subItem < 0 || subItem >= m_rows.cellCount(row) - 1)
        raiseListIndex(subItem);
    return m_rows.cell(row, subItem + 1).toByteArray();
}

void Field::deleteRow(qsizetype row)
{
    if (row < 0 || row >= m_rows.size())
        raiseListIndex(row);
    // The deleted row takes its selection with it; no other row gains it.
    const qsizetype previous = m_selected;
    // With row 4 selected, deleting row 2 moves the selection to 3, deleting row 4 clears it and
    // deleting row 5 leaves it. A selection of -1 stays -1. A mere shift is announced as well,
    // because the index observers hold has changed.
    const qsizetype selected = previous == row ? -1 : previous > row ? previous - 1 : previous;
    if (m_owner.inBulkUpdate()) {
        m_rows.remove(row);
        m_selected = selected;
        m_owner.markRowsDirty(*this);
    } else {
        m_owner.notify([&](FieldObserver &o) { o.rowAboutToBeRemoved(*this, row); });
        m_rows.remove(row);
        m_selected = selected;
        m_owner.notify([&](FieldObserver &o) { o.rowRemoved(*this, row); });
    }
    if (selected != previous)
        m_owner.notify([&](FieldObserver &o) { o.selectionChanged(*this); });
}

void Field::setSelectedIndex(qsizetype row, const RowEventRunner &runEach)
{
    if (row < -1 || row >= m_rows.size())
        raiseListIndex(row);
    if (row == m_selected)
        return;
    const qsizetype lost = m_selected;
    // Stored before anything is told, so both row events and the observers already see the new
    // selection; lost keeps the old index for its event.
    m_selected = row;
    m_owner.notify([&](FieldObserver &o) { o.selectionChanged(*this); });

    // Both rows are told even when the first one's handler fails, as the
    // platform tells each row in a message of its own. A runner sees each
    // row's event apart; without one the first failure is thrown once both
    // have run.
    std::exception_ptr failure;
    const auto tell = [&](qsizetype changed) {
        // The event refers to changed by reference, so a runner must call it before returning and
        // not keep it for later.
        const auto event = [&] { m_owner.listItemChanged(*this, changed, ItemChange::State); };
        if (runEach) {
            runEach(event);
            return;
        }
        try {
            event();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    if (lost >= 0)
        tell(lost);
    if (row >= 0)
        tell(row);
    if (failure)
        std::rethrow_exception(failure);
}

void Field::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_owner.notify([&](FieldObserver &o) { o.enabledChanged(*this); });
}

void Field::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_owner.notify([&](FieldObserver &o) { o.captionChanged(*this); });
}

void Field::swapContent(Field &other) noexcept
{
    // The tag, the combo items and the identity taken from the entry stay with each field. The
    // items are built at construction, so a swapped m_itemIndex fits only when both fields share
    // the entry.
    Q_ASSERT(&other.m_entry == &m_entry);
    m_text.swap(other.m_text);
    std::swap(m_date, other.m_date);
    std::swap(m_spin, other.m_spin);
    std::swap(m_checked, other.m_checked);
    std::swap(m_itemIndex, other.m_itemIndex);
    m_rows.swap(other.m_rows);
    std::swap(m_selected, other.m_selected);
    std::swap(m_enabled, other.m_enabled);
    m_caption.swap(other.m_caption);
}

// Call it after the swap, with other holding the old content. Only observers are told; the owner's
// change and click events stay silent, so no handler reacts as if the user had edited. Differing
// rows raise nothing here.
void Field::showChangesFrom(const Field &other)
{
    if (m_text != other.m_text || m_date != other.m_date || m_spin != other.m_spin ||
        m_checked != other.m_checked || m_itemIndex != other.m_itemIndex)
        m_owner.notify([&](FieldObserver &o) { o.valueChanged(*this); });
    if (m_enabled != other.m_enabled)
        m_owner.notify([&](FieldObserver &o) { o.enabledChanged(*this); });
    if (m_caption != other.m_caption)
        m_owner.notify([&](FieldObserver &o) { o.captionChanged(*this); });
    if (m_selected != other.m_selected)
        m_owner.notify([&](FieldObserver &o) { o.selectionChanged(*this); });
}

} // namespace anketer
