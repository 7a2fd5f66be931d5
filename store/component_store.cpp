#include "store/component_store.h"
#include "store/date_serial.h"
#include "store/errors.h"
#include "store/raw_record.h"
#include "store/text_codec.h"
#include "store/visible_text.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace anketer {

namespace {

constexpr qsizetype MaxShortStringSize = 255;

void putShortString(TComponentValue &value, QByteArrayView text)
{
    const qsizetype length = std::min(text.size(), MaxShortStringSize);
    value.Data[0] = char(quint8(length));
    if (length > 0)
        std::memcpy(value.Data + 1, text.data(), size_t(length));
    value.Size = qint32(length + 1);
}

void putInt32(TComponentValue &value, qint32 number)
{
    qToLittleEndian<qint32>(number, value.Data);
    value.Size = 4;
}

void putDouble(TComponentValue &value, double number)
{
    qToLittleEndian<double>(number, value.Data);
    value.Size = 8;
}

// One record per cell: a row's caption with Mark 0, each sub-item with Mark 1.
void saveListView(const Component &component, OutStream &stream)
{
    const QByteArray name = component.name();
    const QByteArray className = component.className();
    TComponentValue value;
    const qsizetype rows = component.rowCount();
    for (qsizetype row = 0; row < rows; ++row) {
        const qsizetype cells = component.cellCount(row);
        for (qsizetype cell = 0; cell < cells; ++cell) {
            value.Mark = cell == 0 ? 0 : 1;
            putShortString(value, component.cell(row, cell));
            writeRawRecord(name, className, value, stream);
        }
    }
    if (rows == 0) {
        value.Data[0] = 0;
        value.Size = 0;
        value.Mark = -1;
        writeRawRecord(name, className, value, stream);
    }
}

// A name from a file as a message shows it: a damaged file may hold any byte.
QString shownName(QByteArrayView name)
{
    return visibleText(fromWindows1251(name));
}

// "не наден" and "Несоответсвие" below are the error box's words as users and
// scripts know them, slips included: kept on purpose.
[[noreturn]] void raiseComponentNotFound(const RawRecord &record)
{
    throw EComponentError(QStringLiteral("Компонент ") + shownName(record.name) + u':' +
                          shownName(record.className) + QStringLiteral(" не наден"));
}

[[noreturn]] void raiseTypeMismatch(const RawRecord &record, const QByteArray &componentClass)
{
    throw EComponentError(QStringLiteral("Несоответсвие типов компонента ") +
                          shownName(record.name) + QStringLiteral(".\r\nОжидался ") +
                          shownName(record.className) + QStringLiteral(", а обнаружен ") +
                          shownName(componentClass));
}

// Finds the component a record names and checks the record's class against
// it. The records of one component come in runs (the rows of a list), so the
// component found last is kept and taken again while the names agree, which
// spares a look-up per row and gives the same answer.
class ComponentMatcher {
public:
    explicit ComponentMatcher(ComponentOwner &owner) : m_owner(owner) {}

    Component &componentOf(const RawRecord &record)
    {
        if (m_component == nullptr || !sameName(record.name, m_name))
            lookUp(record);
        if (!sameName(m_className, record.className))
            raiseTypeMismatch(record, m_className);
        return *m_component;
    }
    Kind kind() const { return m_kind; } // of the component last returned

private:
    // Names compare without regard to ASCII case, and are nearly always spelt
    // alike; the byte compare settles those without a call.
    static bool sameName(QByteArrayView a, QByteArrayView b)
    {
        if (a.size() != b.size())
            return false;
        return a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0 ||
               asciiEqualsIgnoreCase(a, b);
    }

    void lookUp(const RawRecord &record)
    {
        m_component = m_owner.findComponent(record.name);
        if (m_component == nullptr)
            raiseComponentNotFound(record);
        // The owner found it by this name, so equal names find it again.
        m_name = m_component->name();
        m_className = m_component->className();
        m_kind = m_component->kind();
    }

    ComponentOwner &m_owner;
    Component *m_component = nullptr;
    QByteArray m_name;
    QByteArray m_className;
    Kind m_kind = Kind::Other;
};

// Reads the header and every record, checks that each record names a component
// of its class, and hands the records of components with the tag to apply.
// Loading and checking share this walk, so both stop at the same first fault.
template <typename Apply>
qint64 forEachRecord(ComponentOwner &owner, qint32 tag, InStream &stream, Apply &&apply)
{
    ReadFileHeader(stream);
    ComponentMatcher matcher(owner);
    RawRecord record;
    qint64 count = 0;
    while (stream.position() < stream.size()) {
        readRawRecord(stream, record);
        ++count;
        Component &component = matcher.componentOf(record);
        if (component.tag() != tag)
            continue;
        apply(component, matcher.kind(), record);
    }
    return count;
}

} // namespace

void ClearComponents(ComponentOwner &owner, qint32 tag)
{
    // Every picker is reset to one reading of the clock, taken when first needed.
    std::optional<double> now;
    const int count = owner.componentCount();
    for (int index = 0; index < count; ++index) {
        Component &component = owner.component(index);
        if (component.tag() != tag)
            continue;
        switch (component.kind()) {
        case Kind::Edit:
        case Kind::LabeledEdit:
            component.setTextBytes(QByteArray());
            break;
        case Kind::DateTimePicker:
            if (!now)
                now = nowSerial();
            component.setDate(*now);
            break;
        case Kind::SpinEdit:
            component.setSpinValue(0);
            break;
        case Kind::CheckBox:
            component.setChecked(false);
            break;
        case Kind::ComboBox:
            component.setItemIndex(-1);
            break;
        case Kind::ListView:
            component.clearRows();
            break;
        default: // a kind without a value
            break;
        }
    }
}

void SaveComponents(ComponentOwner &owner, qint32 tag, OutStream &stream)
{
    stream.writeBuffer(FileHeader, FileHeaderSize);
    const int count = owner.componentCount();
    for (int index = 0; index < count; ++index) {
        const Component &component = owner.component(index);
        if (component.tag() != tag)
            continue;
        TComponentValue value;
        switch (component.kind()) {
        case Kind::Edit:
        case Kind::LabeledEdit:
            putShortString(value, component.textBytes());
            break;
        case Kind::DateTimePicker:
            putDouble(value, component.date());
            break;
        case Kind::SpinEdit:
            putInt32(value, component.spinValue());
            break;
        case Kind::CheckBox:
            value.Data[0] = component.checked() ? 1 : 0;
            value.Size = 1;
            break;
        case Kind::ComboBox:
            putInt32(value, component.itemIndex());
            break;
        case Kind::ListView:
            saveListView(component, stream);
            continue;
        default: // a kind without a value
            continue;
        }
        WriteComponentRecord(component, value, stream);
    }
}

void LoadComponents(ComponentOwner &owner, qint32 tag, InStream &stream)
{
    forEachRecord(owner, tag, stream, [](Component &component, Kind kind, const RawRecord &record) {
        switch (kind) {
        case Kind::Edit:
        case Kind::LabeledEdit:
            component.setTextBytes(shortStringOf(record.value()));
            break;
        case Kind::DateTimePicker:
            component.setDate(doubleOf(record.value()));
            break;
        case Kind::SpinEdit:
            component.setSpinValue(int32Of(record.value()));
            break;
        case Kind::CheckBox:
            component.setChecked(record.value().Data[0] != 0);
            break;
        case Kind::ComboBox:
            component.setItemIndex(int32Of(record.value()));
            break;
        case Kind::ListView:
            if (record.mark == -1) {
                component.clearRows();
            } else if (record.mark == 1) {
                // A sub-item before any row of its list has no row to join.
                if (component.rowCount() == 0)
                    raiseFormatError(7);
                component.appendSubItem(ShortString(record).view());
            } else {
                component.appendRow(ShortString(record).view());
            }
            break;
        default: // a kind without a value
            break;
        }
    });
}

qint64 CheckComponents(ComponentOwner &owner, qint32 tag, InStream &stream)
{
    // Whether each list would hold rows at this point of the load, starting
    // empty; the entry of the list being read is kept at hand.
    std::unordered_map<const Component *, bool> listHasRows;
    const Component *list = nullptr;
    bool *hasRows = nullptr;
    return forEachRecord(owner, tag, stream,
                         [&](Component &component, Kind kind, const RawRecord &record) {
                             if (kind == Kind::DateTimePicker) {
                                 component.checkDate(doubleOf(record.value()));
                             } else if (kind == Kind::ListView) {
                                 if (&component != list) {
                                     list = &component;
                                     hasRows = &listHasRows[list];
                                 }
                                 if (record.mark == -1)
                                     *hasRows = false;
                                 else if (record.mark != 1)
                                     *hasRows = true;
                                 else if (!*hasRows)
                                     raiseFormatError(7);
                             }
                         });
}

} // namespace anketer
