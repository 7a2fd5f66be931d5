#pragma once
// One component of the main window as the questionnaire model holds it: its
// catalogue entry, its value with the platform control's rules, its enabled
// state and, for labels, its caption. Widgets display a Field and write the
// user's edits back through the same setters, so events fire the same way
// whether the user or a load changed a value.

#include "model/catalogue.h"
#include "model/list_rows.h"
#include "store/component.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace anketer {

class Field;
class FieldObserver;

// The change kinds a list view reports for a row.
enum class ItemChange { Text = 0, Image = 1, State = 2 };

// What a field reports to the questionnaire that holds it; the questionnaire
// implements it privately, so that only its fields raise its events.
class FieldEvents {
public:
    virtual void fieldTextChanged(Field &field) = 0;
    virtual void fieldClicked(Field &field) = 0;
    virtual void fieldValueChanged(Field &field) = 0; // date, spin value, combo index
    virtual void listItemChanged(Field &list, qsizetype row, ItemChange change) = 0;

    // While a bulk update runs, list row notifications are collected and sent
    // as one reset per list at the end.
    virtual bool inBulkUpdate() const = 0;
    virtual void markRowsDirty(Field &list) = 0;

    virtual const std::vector<FieldObserver *> &observers() const = 0;
    template <typename F> void notify(F &&f)
    {
        for (FieldObserver *o : observers())
            f(*o);
    }

protected:
    ~FieldEvents() = default;
};

class Field final : public Component {
public:
    Field(FieldEvents &owner, const CatalogueEntry &entry, int index);

    const CatalogueEntry &entry() const { return m_entry; }
    int index() const { return m_index; }
    Kind kind() const override { return m_kind; }

    QByteArray name() const override { return m_name; }
    QByteArray className() const override { return m_className; }
    qint32 tag() const override { return m_tag; }
    void setTag(qint32 tag) { m_tag = tag; } // Timer1 uses its tag as a flag

    // Text fields. setText refuses a character Windows-1251 cannot store
    // (EEncodingError naming the field and the character) and changes nothing.
    // A change raises the field's change event. Limits apply to typing only.
    QString text() const;
    void setText(const QString &text);
    QByteArray textBytes() const override { return m_text; }
    void setTextBytes(const QByteArray &bytes) override;
    int maxLength() const { return m_entry.limit; }

    // Date pickers: full serial; the picker keeps its own time of day.
    static constexpr double InitialTimeOfDay = 72093.530 / 86400.0; // 20:01:33.530
    static constexpr double MinDate = 2.0;                          // 1900-01-01
    double date() const override { return m_date; }
    void setDate(double value) override;
    void checkDate(double value) const override;
    QDate day() const;
    void setDay(QDate day); // through setDate

    // Spin edits.
    qint32 spinValue() const override { return m_spin; }
    void setSpinValue(qint32 value) override;
    qint32 minValue() const { return 0; }
    qint32 maxValue() const { return m_entry.limit; }

    // Check boxes: a change raises the click event.
    bool checked() const override { return m_checked; }
    void setChecked(bool checked) override;

    // Drop-down lists.
    qint32 itemIndex() const override { return m_itemIndex; }
    void setItemIndex(qint32 index) override;
    const QStringList &items() const { return m_items; }
    QString selectedItemText() const; // empty when nothing is selected

    // List views. row(index) gives a copy of one row, rows() of all of them.
    qsizetype rowCount() const override { return m_rows.size(); }
    qsizetype cellCount(qsizetype row) const override { return m_rows.cellCount(row); }
    QByteArrayView cell(qsizetype row, qsizetype index) const override
    {
        return m_rows.cell(row, index);
    }
    QList<ListRow> rows() const;
    // All rows as packed texts, shared rather than copied.
    const ListRows &listRows() const { return m_rows; }
    void appendRow(QByteArrayView caption) override;
    void appendSubItem(QByteArrayView text) override;
    void clearRows() override;
    // Replacing a caption or a sub-item raises no selection change. A sub-item
    // position outside the row throws EListError "List index out of bounds (%d)".
    void setRowCaption(qsizetype row, const QByteArray &caption);
    void setRowSubItem(qsizetype row, qsizetype subItem, const QByteArray &text);
    QByteArray rowSubItem(qsizetype row, qsizetype subItem) const; // EListError
    void deleteRow(qsizetype row);
    // -1 when no row is selected. Selecting raises the list's change event with
    // ItemChange::State for the row losing the selection first, then for the
    // row gaining it. runEach, when given, runs each of the two events (a
    // window reports each one's failure by itself); without it the first
    // failure is thrown after both.
    using RowEventRunner = std::function<void(const std::function<void()> &event)>;
    qsizetype selectedIndex() const { return m_selected; }
    void setSelectedIndex(qsizetype row, const RowEventRunner &runEach = {});

    // Enabled state (not part of the questionnaire).
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Captions of labels and other captioned components (lbFullName).
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // Exchanges every value, the rows, the selection, the enabled state and
    // the caption with other, a field of the same entry, raising no event and
    // allocating nothing. Open swaps a questionnaire loaded aside in this way.
    void swapContent(Field &other) noexcept;
    // Tells the observers of what differs from other, which holds what this
    // field held before a swapContent.
    void showChangesFrom(const Field &other);

private:
    FieldEvents &m_owner;
    const CatalogueEntry &m_entry;
    int m_index;
    Kind m_kind;
    QByteArray m_name;
    QByteArray m_className;
    qint32 m_tag;

    QByteArray m_text;
    double m_date = 0;
    qint32 m_spin = 0;
    bool m_checked = false;
    qint32 m_itemIndex = -1;
    QStringList m_items;
    ListRows m_rows;
    qsizetype m_selected = -1;
    bool m_enabled = true;
    QString m_caption;
};

} // namespace anketer
