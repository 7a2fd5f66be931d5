#pragma once
// Hand-made questionnaire file bytes for tests.

#include <QByteArray>
#include <QtEndian>

namespace anketer::testing {

inline QByteArray fileHeader()
{
    return QByteArray("DCDSv1.0_<N:C=D>\r\n", 18);
}

inline QByteArray int32Bytes(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray doubleBytes(double value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 8);
}

inline QByteArray shortString(const QByteArray &text)
{
    return char(text.size()) + text;
}

// One record; size defaults to the number of data bytes.
inline QByteArray recordBytes(const QByteArray &name, const QByteArray &className,
                              const QByteArray &data, qint32 mark = 0, qint32 size = -1)
{
    return '<' + shortString(name) + ':' + shortString(className) + '=' +
           int32Bytes(size < 0 ? qint32(data.size()) : size) + int32Bytes(mark) + data +
           QByteArray(">\r\n");
}

// One record whose Size field says size, whatever the data holds.
inline QByteArray recordWithSize(const QByteArray &name, const QByteArray &className, qint32 size,
                                 const QByteArray &data)
{
    return '<' + shortString(name) + ':' + shortString(className) + '=' + int32Bytes(size) +
           int32Bytes(0) + data + QByteArray(">\r\n");
}

} // namespace anketer::testing
