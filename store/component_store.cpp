#include "component_store.h"
#include "date_text.h"
#include "errors.h"
#include "raw_record.h"
#include "text_codec.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace anketer {

namespace {

constexpr qsizetype MaxShortStringSize = 255;

void putShortString(TComponentValue &value, const QByteArray &text)
{
    const qsizetype length = std::min(text.size(), MaxShortStringSize);
    value.Data[0] = char(quint8(length));
    std::memcpy(value.Data + 1, text.constData(), size_t(length));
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

void saveListView(const Component &component, OutStream &stream)
{
    TComponentValue value;
    const qsizetype rows = component.rowCount();
    for (qsizetype index = 0; index < rows; ++index) {
        const ListRow &row = component.row(index);
        value.Mark = 0;
        putShortString(value, row.caption);
        WriteComponentRecord(component, value, stream);
        value.Mark = 1;
        for (const QByteArray &subItem : row.subItems) {
            putShortString(value, subItem);
            WriteComponentRecord(component, value, stream);
        }
    }
    if (rows == 0) {
        value.Data[0] = 0;
        value.Size = 0;
        value.Mark = -1;
        WriteComponentRecord(component, value, stream);
    }
}

[[noreturn]] void raiseComponentNotFound(const RawRecord &record)
{
    throw EComponentError(QStringLiteral("Компонент ") + fromWindows1251(record.name()) +
                          u':' + fromWindows1251(record.className()) +
                          QStringLiteral(" не наден"));
}

[[noreturn]] void raiseTypeMismatch(const RawRecord &record, const QByteArray &componentClass)
{
    throw EComponentError(QStringLiteral("Несоответсвие типов компонента ") +
                          fromWindows1251(record.name()) + QStringLiteral(".\r\nОжидался ") +
                          fromWindows1251(record.className()) + QStringLiteral(", а обнаружен ") +
                          fromWindows1251(componentClass));
}

// Reads the header and every record, checks that each record names a component
// of its class, and hands the records of components with the tag to apply.
// Loading and checking share this walk, so both stop at the same first fault.
template <typename Apply>
qint64 forEachRecord(ComponentOwner &owner, qint32 tag, InStream &stream, Apply &&apply)
{
    ReadFileHeader(stream);
    RawRecord record;
    qint64 count = 0;
    while (stream.position() < stream.size()) {
        readRawRecord(stream, record);
        ++count;
        Component *component = owner.findComponent(record.name());
        if (component == nullptr)
            raiseComponentNotFound(record);
        const QByteArray componentClass = component->className();
        if (!asciiEqualsIgnoreCase(componentClass, record.className()))
            raiseTypeMismatch(record, componentClass);
        if (component->tag() != tag)
            continue;
        apply(*component, kindOfClass(componentClass), record.value);
    }
    return count;
}

} // namespace

void ClearComponents(ComponentOwner &owner, qint32 tag)
{
    const int count = owner.componentCount();
    for (int index = 0; index < count; ++index) {
        Component &component = owner.component(index);
        if (component.tag() != tag)
            continue;
        switch (kindOfClass(component.className())) {
        case Kind::Edit:
        case Kind::LabeledEdit:
            component.setTextBytes(QByteArray());
            break;
        case Kind::DateTimePicker:
            component.setDate(nowSerial());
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
        case Kind::Other:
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
        switch (kindOfClass(component.className())) {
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
        case Kind::Other:
            continue;
        }
        WriteComponentRecord(component, value, stream);
    }
}

void LoadComponents(ComponentOwner &owner, qint32 tag, InStream &stream)
{
    forEachRecord(owner, tag, stream,
                  [](Component &component, Kind kind, const TComponentValue &value) {
                      switch (kind) {
                      case Kind::Edit:
                      case Kind::LabeledEdit:
                          component.setTextBytes(shortStringOf(value));
                          break;
                      case Kind::DateTimePicker:
                          component.setDate(doubleOf(value));
                          break;
                      case Kind::SpinEdit:
                          component.setSpinValue(int32Of(value));
                          break;
                      case Kind::CheckBox:
                          component.setChecked(value.Data[0] != 0);
                          break;
                      case Kind::ComboBox:
                          component.setItemIndex(int32Of(value));
                          break;
                      case Kind::ListView:
                          if (value.Mark == -1) {
                              component.clearRows();
                          } else if (value.Mark == 1) {
                              // A sub-item before any row of its list has no row to join.
                              if (component.rowCount() == 0)
                                  raiseFormatError(7);
                              component.appendSubItem(shortStringOf(value));
                          } else {
                              component.appendRow(shortStringOf(value));
                          }
                          break;
                      case Kind::Other:
                          break;
                      }
                  });
}

qint64 CheckComponents(ComponentOwner &owner, qint32 tag, InStream &stream)
{
    // Whether each list would hold rows at this point of the load, starting empty.
    QHash<const Component *, bool> listHasRows;
    return forEachRecord(owner, tag, stream,
                         [&](Component &component, Kind kind, const TComponentValue &value) {
                             if (kind == Kind::DateTimePicker) {
                                 component.checkDate(doubleOf(value));
                             } else if (kind == Kind::ListView) {
                                 if (value.Mark == -1)
                                     listHasRows[&component] = false;
                                 else if (value.Mark != 1)
                                     listHasRows[&component] = true;
                                 else if (!listHasRows.value(&component, false))
                                     raiseFormatError(7);
                             }
                         });
}

} // namespace anketer
