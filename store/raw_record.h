#pragma once
// One record as the reader holds it: name and class name in fixed buffers, so
// that reading a file allocates nothing per record.

#include "component_store.h"

#include <QByteArrayView>

namespace anketer {

struct RawRecord {
    quint8 nameSize = 0;
    quint8 classNameSize = 0;
    char nameBytes[255];
    char classNameBytes[255];
    TComponentValue value;

    QByteArrayView name() const { return {nameBytes, nameSize}; }
    QByteArrayView className() const { return {classNameBytes, classNameSize}; }
};

// Reads the next record into record, zeroing its value block first. Checks each
// delimiter as soon as it is read; a Size outside 0..256 is refused before any
// data is read.
void readRawRecord(InStream &stream, RawRecord &record);

} // namespace anketer
