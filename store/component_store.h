#pragma once
// The component store: resets, writes and reads every component of an owner
// whose tag equals a given tag, by name and class, to and from a byte stream
// in the questionnaire file format.

#include "store/component.h"
#include "store/streams.h"

#include <QByteArray>

namespace anketer {

// The 18 bytes every questionnaire file begins with.
inline constexpr char FileHeader[] = "DCDSv1.0_<N:C=D>\r\n";
inline constexpr qsizetype FileHeaderSize = 18;

// The value block of one record.
struct TComponentValue {
    qint32 Size = 0;
    qint32 Mark = 0; // 0 value or row caption, 1 sub-item of the last row, -1 list without rows
    char Data[256] = {};
};

struct ComponentRecord {
    QByteArray name;
    QByteArray className;
    TComponentValue value;
};

void ClearComponents(ComponentOwner &owner, qint32 tag);
void SaveComponents(ComponentOwner &owner, qint32 tag, OutStream &stream);
void LoadComponents(ComponentOwner &owner, qint32 tag, InStream &stream);

// Runs every check that LoadComponents would run on the stream, as if the
// components of that tag had just been reset, and changes nothing. It throws
// exactly the error that the load would throw. Returns the number of records.
qint64 CheckComponents(ComponentOwner &owner, qint32 tag, InStream &stream);

// Writes one record; ERangeError for an empty name or one over 255 bytes.
void WriteComponentRecord(const Component &component, const TComponentValue &value,
                          OutStream &stream);
// Reads one record, checking each delimiter as soon as it is read.
// A Size below 0 or above 256 is refused before any data is read (code 006).
ComponentRecord ReadComponentRecord(InStream &stream);

// Reads and compares the 18 header bytes (code 001 when they differ).
void ReadFileHeader(InStream &stream);

// The value decoders shared by the loader and the record listing: values are
// taken from the start of Data whatever Size says, missing bytes reading as zero.
QByteArray shortStringOf(const TComponentValue &value);
qint32 int32Of(const TComponentValue &value);
double doubleOf(const TComponentValue &value);

} // namespace anketer
