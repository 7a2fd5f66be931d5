/*
 * Keeps named components in memory, each with a text, a date, a spin value, a check mark, an item
 * index and list rows, whichever class name it is given. A test adds components to the owner, lets
 * the code under test reach them through the Component and ComponentOwner interfaces, then reads
 * the public fields or compares snapshots. The setters apply the limits and count the changes,
 * while writing a field directly bypasses both, which is how a test prepares a state.
 */
#pragma once
// A stand-in for a window: components that hold their values the way the
// platform's controls do, without any widgets.

#include "store/component.h"
#include "store/errors.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace anketer::testing {

class FakeComponent : public Component {
public:
    FakeComponent(QByteArray name, QByteArray className, qint32 tag)
        : m_name(std::move(name)), m_className(std::move(className)), m_tag(tag)
    {
    }

    QByteArray name() const override { return m_name; }
    QByteArray className() const override { return m_className; }
    qint32 tag() const override { return m_tag; }

    QByteArray textBytes() const override { return text; }
    // Setting the text already held counts no event, so changeEvents tells real changes from
    // repeated writes.
    void setTextBytes(const QByteArray &value) override
    {
        if (value != text) {
            text = value;
            ++changeEvents;
        }
    }

    // A picker keeps its own time of day and refuses days before the minimum.
    double date() const override { return dateValue; }
    // pickedDate() throws before the assignment, so a refused date leaves the old one in place.
    void setDate(double value) override { dateValue = pickedDate(value); }
    void checkDate(double value) const override { (void)pickedDate(value); }

    qint32 spinValue() const override { return spin; }
    // Out-of-range values are moved to the nearest limit, not refused: with the default limits 20
    // becomes 16 and -3 becomes 0.
    void setSpinValue(qint32 value) override { spin = std::clamp(value, spinMin, spinMax); }

    bool checked() const override { return isChecked; }
    void setChecked(bool value) override
    {
        if (value != isChecked) {
            isChecked = value;
            ++clickEvents;
        }
    }

    qint32 itemIndex() const override { return index; }
    // An index outside the list clears the selection instead of being clamped: with 5 items, 4 is
    // kept, while 5 and -7 both give -1.
    void setItemIndex(qint32 value) override { index = value >= 0 && value < items ? value : -1; }

    qsizetype rowCount() const override { return qsizetype(rows.size()); }
    qsizetype cellCount(qsizetype at) const override
    {
        return 1 + rows.at(size_t(at)).subItems.size();
    }
    // Cell 0 is the caption and cell n is sub-item n - 1, which is why cellCount() adds one. The
    // view points into the row's own bytes, so it must not be used after the rows change.
    QByteArrayView cell(qsizetype at, qsizetype index) const override
    {
        const ListRow &r = rows.at(size_t(at));
        return index == 0 ? r.caption : r.subItems.at(index - 1);
    }
    void appendRow(QByteArrayView caption) override { rows.push_back({caption.toByteArray(), {}}); }
    // The value goes to the row appended last, so there must be at least one row.
    void appendSubItem(QByteArrayView value) override
    {
        rows.back().subItems.append(value.toByteArray());
    }
    void clearRows() override { rows.clear(); }

    QByteArray text;
    int changeEvents = 0;
    // The fraction is a time of day, about 20:01:33, so a test can see whether setting a date
    // keeps it.
    double dateValue = 45000.83441585648;
    double minDate = 2; // 1900-01-01
    qint32 spin = 0;
    qint32 spinMin = 0;
    qint32 spinMax = 16;
    bool isChecked = false;
    int clickEvents = 0;
    qint32 index = -1;
    qint32 items = 5;
    std::vector<ListRow> rows;

    // Every value in one comparable text.
    QByteArray snapshot() const
    {
        // Seventeen significant digits tell any two different doubles apart. The event counters
        // and limits are left out, so equal snapshots mean equal values, however they were
        // reached.
        QByteArray out = m_name + '|' + text + '|' + QByteArray::number(dateValue, 'g', 17) +
                         '|' + QByteArray::number(spin) + '|' + char('0' + isChecked) + '|' +
                         QByteArray::number(index);
        for (const ListRow &r : rows) {
            out += "|r:" + r.caption;
            for (const QByteArray &s : r.subItems)
                out += "|s:" + s;
        }
        return out + '\n';
    }

private:
    // Joins the day of the new value to the time of day already held: 100.25 set over 45000.834
    // gives 100.834. For a negative day the fraction is subtracted, because in such serials the
    // time counts away from zero. Only the whole day is compared with the minimum, so 2 passes and
    // 1.5 throws.
    double pickedDate(double value) const
    {
        const double whole = std::trunc(value);
        const double fraction = std::fabs(dateValue - std::trunc(dateValue));
        const double result = whole < 0 ? whole - fraction : whole + fraction;
        if (std::trunc(result) < minDate)
            throw EDateTimeError(QStringLiteral("Date is less than minimum of 01.01.1900"));
        return result;
    }

    QByteArray m_name;
    QByteArray m_className;
    qint32 m_tag;
};

class FakeOwner : public ComponentOwner {
public:
    // Each component is allocated separately, so the returned reference stays valid when later
    // additions make the vector grow.
    FakeComponent &add(QByteArray name, QByteArray className, qint32 tag = DocumentTag)
    {
        m_components.push_back(
            std::make_unique<FakeComponent>(std::move(name), std::move(className), tag));
        return *m_components.back();
    }

    int componentCount() const override { return int(m_components.size()); }
    Component &component(int index) override { return *m_components.at(size_t(index)); }
    Component *findComponent(QByteArrayView name) override
    {
        // An empty name finds nothing, even if a component was added without a name. Among equal
        // names the one added first wins.
        if (name.isEmpty())
            return nullptr;
        for (const auto &c : m_components)
            if (asciiEqualsIgnoreCase(c->name(), name))
                return c.get();
        return nullptr;
    }

    QByteArray snapshot() const
    {
        QByteArray out;
        for (const auto &c : m_components)
            out += c->snapshot();
        return out;
    }

private:
    std::vector<std::unique_ptr<FakeComponent>> m_components;
};

} // namespace anketer::testing
