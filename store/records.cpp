#include "component_store.h"
#include "errors.h"
#include "raw_record.h"

#include <QtEndian>

#include <cstring>

namespace anketer {

namespace {

constexpr char RecordStart = '<';
constexpr char NameEnd = ':';
constexpr char ClassNameEnd = '=';
constexpr char RecordEnd[3] = {'>', '\r', '\n'};
constexpr qint32 MaxDataSize = qint32(sizeof(TComponentValue::Data));
constexpr qsizetype MaxNameSize = 255;

[[noreturn]] void raiseRangeError()
{
    throw ERangeError(QStringLiteral("Range check error"));
}

void expectByte(InStream &stream, char expected, int code)
{
    char byte;
    stream.readBuffer(&byte, 1);
    if (byte != expected)
        raiseFormatError(code);
}

quint8 readLength(InStream &stream)
{
    quint8 length;
    stream.readBuffer(&length, 1);
    return length;
}

} // namespace

void ReadFileHeader(InStream &stream)
{
    char header[FileHeaderSize];
    stream.readBuffer(header, FileHeaderSize);
    if (std::memcmp(header, FileHeader, FileHeaderSize) != 0)
        raiseFormatError(1);
}

void readRawRecord(InStream &stream, RawRecord &record)
{
    record.value = TComponentValue();

    expectByte(stream, RecordStart, 2);
    record.nameSize = readLength(stream);
    stream.readBuffer(record.nameBytes, record.nameSize);
    expectByte(stream, NameEnd, 3);
    record.classNameSize = readLength(stream);
    stream.readBuffer(record.classNameBytes, record.classNameSize);
    expectByte(stream, ClassNameEnd, 4);

    char sizeAndMark[8];
    stream.readBuffer(sizeAndMark, sizeof sizeAndMark);
    record.value.Size = qFromLittleEndian<qint32>(sizeAndMark);
    record.value.Mark = qFromLittleEndian<qint32>(sizeAndMark + 4);
    // A value never exceeds the 256-byte block; refuse before reading past it.
    if (record.value.Size < 0 || record.value.Size > MaxDataSize)
        raiseFormatError(6);
    stream.readBuffer(record.value.Data, record.value.Size);

    char end[sizeof RecordEnd];
    stream.readBuffer(end, sizeof end);
    if (std::memcmp(end, RecordEnd, sizeof end) != 0)
        raiseFormatError(5);
}

ComponentRecord ReadComponentRecord(InStream &stream)
{
    RawRecord raw;
    readRawRecord(stream, raw);
    ComponentRecord record;
    record.name = raw.name().toByteArray();
    record.className = raw.className().toByteArray();
    record.value = raw.value;
    return record;
}

void WriteComponentRecord(const Component &component, const TComponentValue &value,
                          OutStream &stream)
{
    const QByteArray name = component.name();
    const QByteArray className = component.className();
    if (name.isEmpty() || name.size() > MaxNameSize || className.size() > MaxNameSize)
        raiseRangeError();
    if (value.Size < 0 || value.Size > MaxDataSize)
        raiseRangeError();

    // The whole record goes out in one write; it is at most 782 bytes.
    char buffer[1 + 1 + MaxNameSize + 1 + 1 + MaxNameSize + 1 + 8 + MaxDataSize +
                sizeof RecordEnd];
    char *out = buffer;
    *out++ = RecordStart;
    *out++ = char(name.size());
    std::memcpy(out, name.constData(), size_t(name.size()));
    out += name.size();
    *out++ = NameEnd;
    *out++ = char(className.size());
    std::memcpy(out, className.constData(), size_t(className.size()));
    out += className.size();
    *out++ = ClassNameEnd;
    qToLittleEndian<qint32>(value.Size, out);
    qToLittleEndian<qint32>(value.Mark, out + 4);
    out += 8;
    std::memcpy(out, value.Data, size_t(value.Size));
    out += value.Size;
    std::memcpy(out, RecordEnd, sizeof RecordEnd);
    out += sizeof RecordEnd;
    stream.writeBuffer(buffer, out - buffer);
}

QByteArray shortStringOf(const TComponentValue &value)
{
    // The length byte is at most 255, so the text always lies inside Data.
    const auto length = quint8(value.Data[0]);
    return QByteArray(value.Data + 1, length);
}

qint32 int32Of(const TComponentValue &value)
{
    return qFromLittleEndian<qint32>(value.Data);
}

double doubleOf(const TComponentValue &value)
{
    return qFromLittleEndian<double>(value.Data);
}

} // namespace anketer
