/*
 * Lists the raw records of a questionnaire file as tab-separated lines, without building a
 * questionnaire. listRecords() reads the header, then alternates between reading one record and
 * handing its line on, so lines already delivered stand when a later record throws. recordLine()
 * joins the columns, and valueText() decodes the Data bytes according to the record's class name.
 */
#include "cli/record_listing.h"

#include "cli/json_view.h"
#include "model/date_text.h"
#include "store/text_codec.h"
#include "store/visible_text.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace anketer {

namespace {

// A name or class name as text on one line: control characters and the
// backslash are written as escapes, since a damaged file may hold any byte.
QByteArray nameText(const QByteArray &bytes)
{
    return visibleText(fromWindows1251(bytes)).toUtf8();
}

QByteArray dateValueText(double serial)
{
    // The bare serial is printed first in any case; a serial that gives no valid date stays
    // without the bracketed part.
    QByteArray out = jsonNumberText(serial);
    const QDate day = dateFromSerial(serial);
    if (!day.isValid())
        return out;
    constexpr double MillisecondsPerDay = 86400000.0;
    // The fraction is taken without its sign, so -1.25 and 1.25 both give 0.25, which is 06:00.
    const double fraction = std::fabs(serial - std::trunc(serial));
    // A fraction just below 1 can round up to 86400000 ms, which is no valid QTime; the cap turns
    // it into 23:59:59.999.
    const int milliseconds =
        std::min(int(std::lround(fraction * MillisecondsPerDay)), int(MillisecondsPerDay) - 1);
    const QTime time = QTime::fromMSecsSinceStartOfDay(milliseconds);
    out += " (";
    out += day.toString(u"yyyy-MM-dd").toLatin1();
    out += ' ';
    out += time.toString(u"HH:mm:ss.zzz").toLatin1();
    out += ')';
    return out;
}

QByteArray hexText(const TComponentValue &value)
{
    return QByteArray(value.Data, value.Size).toHex(' ');
}

QByteArray valueText(const ComponentRecord &record)
{
    const TComponentValue &value = record.value;
    switch (kindOfClass(record.className)) {
    case Kind::Edit:
    case Kind::LabeledEdit:
        return jsonStringText(fromWindows1251(shortStringOf(value)));
    case Kind::DateTimePicker:
        return dateValueText(doubleOf(value));
    case Kind::SpinEdit:
    case Kind::ComboBox:
        return QByteArray::number(int32Of(value));
    case Kind::CheckBox:
        return value.Data[0] != 0 ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case Kind::ListView:
        // A Mark of -1 stands for a list without rows, so Data is not read as text; with any other
        // Mark the record holds one cell.
        if (value.Mark == -1)
            return QByteArrayLiteral("[]");
        return jsonStringText(fromWindows1251(shortStringOf(value)));
    default: // a kind without a value
        break;
    }
    return hexText(value);
}

} // namespace

QByteArray recordLine(const ComponentRecord &record)
{
    QByteArray line = nameText(record.name);
    line += '\t';
    line += nameText(record.className);
    line += '\t';
    line += QByteArray::number(record.value.Size);
    line += '\t';
    line += QByteArray::number(record.value.Mark);
    line += '\t';
    line += valueText(record);
    return line;
}

qint64 listRecords(QByteArrayView fileBytes,
                   const std::function<void(const QByteArray &line)> &lineOut)
{
    MemoryInStream stream(fileBytes);
    ReadFileHeader(stream);
    qint64 count = 0;
    // A file that ends right after its header gives a count of 0 and no lines.
    while (stream.position() < stream.size()) {
        lineOut(recordLine(ReadComponentRecord(stream)));
        ++count;
    }
    return count;
}

} // namespace anketer
