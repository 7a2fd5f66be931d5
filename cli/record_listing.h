#pragma once
// The raw records of a questionnaire file, listed without applying them to
// any questionnaire: one line a record, tab-separated, with the record's name,
// class name, Size, Mark and its value decoded by the record's class name.
//
// Values: a text or list cell as a JSON string; a date as its serial number,
// followed by the date and time of day it stands for in brackets; a check box
// as true or false; a spin edit or drop-down list as its integer; a list
// without rows as []; a class the store does not know as the Data bytes in hex.

#include "store/component_store.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace anketer {

QByteArray recordLine(const ComponentRecord &record);

// Reads the header and then record after record, handing each line to
// lineOut as soon as its record has been read. The first format error, or a
// file that ends inside a record, is thrown after the lines of the records
// before it. Returns the number of records.
qint64 listRecords(QByteArrayView fileBytes,
                   const std::function<void(const QByteArray &line)> &lineOut);

} // namespace anketer
