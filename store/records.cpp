/*
 * Converts records between bytes and memory: '<', name, ':', class name, '=', Size, Mark, data,
 * then '>' and CR LF. Both names carry a length byte in front, and the two numbers are
 * little-endian. Reading yields views that decoders turn into values, while writing assembles the
 * same layout in a local buffer. Reading and writing must change together, or saved files stop
 * loading.
 */
#include "store/component_store.h"
#include "store/errors.h"
#include "store/raw_record.h"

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

// A wrong byte raises the given format code, but a stream that ends here throws the stream's own
// read error instead.
void expectByte(InStream &stream, char expected, int code)
{
    char byte;
    stream.readBuffer(&byte, 1);
    if (byte != expected)
        raiseFormatError(code);
}

// Returns the position after the text. The length must fit one byte, so callers check the 255
// limit first.
char *putShortString(char *out, QByteArrayView text)
{
    *out++ = char(text.size());
    if (!text.isEmpty())
        std::memcpy(out, text.data(), size_t(text.size()));
    return out + text.size();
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
    expectByte(stream, RecordStart, 2);
    // The length byte is consumed before readView starts, because arguments are evaluated before
    // the call.
    record.name = stream.readView(record.nameBuffer, readLength(stream));
    expectByte(stream, NameEnd, 3);
    record.className = stream.readView(record.classNameBuffer, readLength(stream));
    expectByte(stream, ClassNameEnd, 4);

    char sizeAndMark[8];
    stream.readBuffer(sizeAndMark, sizeof sizeAndMark);
    record.size = qFromLittleEndian<qint32>(sizeAndMark);
    record.mark = qFromLittleEndian<qint32>(sizeAndMark + 4);
    // A value never exceeds the 256-byte block; refuse before reading past it.
    if (record.size < 0 || record.size > MaxDataSize)
        raiseFormatError(6);
    record.data = stream.readView(record.dataBuffer, record.size);

    char end[sizeof RecordEnd];
    stream.readBuffer(end, sizeof end);
    if (std::memcmp(end, RecordEnd, sizeof end) != 0)
        raiseFormatError(5);
}

// Data starts zeroed, so short data is padded: a single byte 05 with Size 1 decodes as the integer
// 5.
TComponentValue RawRecord::value() const
{
    TComponentValue value;
    value.Size = size;
    value.Mark = mark;
    if (!data.isEmpty())
        std::memcpy(value.Data, data.data(), size_t(data.size()));
    return value;
}

ShortString::ShortString(const RawRecord &record)
{
    const qsizetype length = record.data.isEmpty() ? 0 : quint8(record.data.front());
    // Data 03 41 42 claims three characters but holds two: 1 + 3 exceeds 3, so the padded copy
    // gives 41 42 00. Empty data also takes that path and gives an empty text.
    if (1 + length <= record.data.size()) {
        m_view = record.data.sliced(1, length);
    } else {
        // record.value() is a temporary, so its text is copied into m_padded before the view is
        // set.
        m_padded = shortStringView(record.value()).toByteArray();
        m_view = m_padded;
    }
}

ComponentRecord ReadComponentRecord(InStream &stream)
{
    RawRecord raw;
    readRawRecord(stream, raw);
    ComponentRecord record;
    // The views may point into raw's own buffers, which end with this function, so the bytes are
    // copied out.
    record.name = raw.name.toByteArray();
    record.className = raw.className.toByteArray();
    record.value = raw.value();
    return record;
}

void WriteComponentRecord(const Component &component, const TComponentValue &value,
                          OutStream &stream)
{
    writeRawRecord(component.name(), component.className(), value, stream);
}

void writeRawRecord(QByteArrayView name, QByteArrayView className, const TComponentValue &value,
                    OutStream &stream)
{
    // An empty class name is accepted, unlike an empty name. Both checks precede the write, so a
    // refused record leaves nothing in the stream.
    if (name.isEmpty() || name.size() > MaxNameSize || className.size() > MaxNameSize)
        raiseRangeError();
    if (value.Size < 0 || value.Size > MaxDataSize)
        raiseRangeError();

    // The whole record goes out in one write; it is at most 782 bytes.
    char buffer[1 + 1 + MaxNameSize + 1 + 1 + MaxNameSize + 1 + 8 + MaxDataSize + sizeof RecordEnd];
    char *out = buffer;
    *out++ = RecordStart;
    out = putShortString(out, name);
    *out++ = NameEnd;
    out = putShortString(out, className);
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

// The view points into value and must not outlive it.
QByteArrayView shortStringView(const TComponentValue &value)
{
    // The length byte is at most 255, so the text always lies inside Data.
    const auto length = quint8(value.Data[0]);
    return QByteArrayView(value.Data + 1, length);
}

QByteArray shortStringOf(const TComponentValue &value)
{
    return shortStringView(value).toByteArray();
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
