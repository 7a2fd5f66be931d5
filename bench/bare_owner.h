/*
 * The owner creates its components once and keeps them for its whole life; callers reach them by
 * index or by name through the Component interface. A component answers for every kind at once,
 * whatever its own kind is, so the caller must use the accessors that suit kind().
 */
#pragma once
// A minimal owner for measuring the component store on its own: the
// catalogue's components with their names, classes and tags, each holding its
// value plainly, with no limits, no events and no observers.

#include "model/list_rows.h"
#include "store/component.h"

#include <memory>
#include <vector>

namespace anketer::bench {

class BareComponent final : public Component {
public:
    BareComponent(QByteArray name, QByteArray className, qint32 tag);

    QByteArray name() const override { return m_name; }
    QByteArray className() const override { return m_className; }
    qint32 tag() const override { return m_tag; }
    Kind kind() const override { return m_kind; }

    QByteArray textBytes() const override { return m_text; }
    void setTextBytes(const QByteArray &bytes) override { m_text = bytes; }
    double date() const override { return m_number; }
    void setDate(double value) override { m_number = value; }
    qint32 spinValue() const override { return qint32(m_number); }
    void setSpinValue(qint32 value) override { m_number = value; }
    bool checked() const override { return m_number != 0; }
    void setChecked(bool checked) override { m_number = checked; }
    qint32 itemIndex() const override { return qint32(m_number); }
    void setItemIndex(qint32 index) override { m_number = index; }

    // Rows are built in order: appendRow starts one with its caption, and appendSubItem extends
    // the last one, so a row must exist first.
    qsizetype rowCount() const override { return m_rows.size(); }
    qsizetype cellCount(qsizetype row) const override { return m_rows.cellCount(row); }
    QByteArrayView cell(qsizetype row, qsizetype index) const override
    {
        return m_rows.cell(row, index);
    }
    void appendRow(QByteArrayView caption) override { m_rows.append(caption); }
    void appendSubItem(QByteArrayView text) override { m_rows.appendToLast(text); }
    void clearRows() override { m_rows.clear(); }

private:
    QByteArray m_name;
    QByteArray m_className;
    qint32 m_tag;
    // Declared after m_className because the constructor derives it from that member.
    Kind m_kind;
    QByteArray m_text;
    // Shared by the date, spin value, check mark and item index, so setting one overwrites the
    // others. After setDate(2.5), spinValue() gives 2 and checked() gives true.
    double m_number = 0;
    ListRows m_rows;
};

class BareOwner final : public ComponentOwner {
public:
    BareOwner(); // the catalogue's components, in component order

    int componentCount() const override { return int(m_components.size()); }
    // No bounds check: index must be from 0 to componentCount() - 1.
    Component &component(int index) override { return *m_components[size_t(index)]; }
    Component *findComponent(QByteArrayView name) override;

private:
    // Owns the components; the references and pointers handed out are valid only while the owner
    // lives.
    std::vector<std::unique_ptr<BareComponent>> m_components;
};

} // namespace anketer::bench
