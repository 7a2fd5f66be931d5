#include "store/date_serial.h"

#include <QTime>

#include <cmath>

namespace anketer {

namespace {

const qint64 SerialEpochJulianDay = QDate(1899, 12, 30).toJulianDay();
constexpr double MillisecondsPerDay = 86400000.0;
// Far beyond year 9999; keeps the conversion to whole days defined.
constexpr double MaxSerialMagnitude = 1e9;

std::function<double()> &nowOverride()
{
    static std::function<double()> now;
    return now;
}

} // namespace

double serialFromDate(QDate date)
{
    if (!date.isValid())
        return 0;
    return double(date.toJulianDay() - SerialEpochJulianDay);
}

QDate dateFromSerial(double serial)
{
    if (!(std::fabs(serial) < MaxSerialMagnitude))
        return QDate();
    return QDate::fromJulianDay(SerialEpochJulianDay + qint64(std::trunc(serial)));
}

double serialFromDateTime(const QDateTime &dateTime)
{
    const double days = serialFromDate(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / MillisecondsPerDay;
    // Before the epoch the whole days are negative and the time of day still counts
    // forward from midnight, so its fraction carries the minus sign too.
    return days < 0 ? days - fraction : days + fraction;
}

double nowSerial()
{
    if (nowOverride())
        return nowOverride()();
    return serialFromDateTime(QDateTime::currentDateTime());
}

void setNowSerialOverride(std::function<double()> now)
{
    nowOverride() = std::move(now);
}

} // namespace anketer
