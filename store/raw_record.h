#pragma once
// One record as the reader holds it: views of its name, class name and data
// where the stream's block holds them, and of the record's own buffers where
// it does not, so that reading a file copies and allocates nothing per record.
// The views last as long as the stream's block, which for a file read into
// memory is as long as the stream.

#include "store/component_store.h"

#include <QByteArrayView>

namespace anketer {

struct RawRecord {
    QByteArrayView name;
    QByteArrayView className;
    qint32 size = 0;     // the Size field, 0..256
    qint32 mark = 0;     // the Mark field
    QByteArrayView data; // the size bytes of data

    // The value block: the data, then zeros.
    TComponentValue value() const;

    char nameBuffer[255];
    char classNameBuffer[255];
    char dataBuffer[256];
};

// The short string at the start of a record's value: a view of its data where
// the data holds all of it, else a copy with zeros for the missing bytes.
class ShortString {
public:
    explicit ShortString(const RawRecord &record);
    QByteArrayView view() const { return m_view; }

private:
    QByteArray m_padded;
    QByteArrayView m_view;
};

// Reads the next record. Checks each delimiter as soon as it is read; a Size
// outside 0..256 is refused before any data is read.
void readRawRecord(InStream &stream, RawRecord &record);

// The short string at the start of Data, inside the value block.
QByteArrayView shortStringView(const TComponentValue &value);

// Writes one record in one write; ERangeError for an empty name, a name or
// class name over 255 bytes, or a Size outside 0..256.
void writeRawRecord(QByteArrayView name, QByteArrayView className, const TComponentValue &value,
                    OutStream &stream);

} // namespace anketer
