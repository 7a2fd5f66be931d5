#pragma once
// Date-time serials as files store them: days since 1899-12-30, the time of
// day as the fraction.

#include <QDate>
#include <QDateTime>

#include <functional>

namespace anketer {

double serialFromDate(QDate date);   // whole days, no time of day
QDate dateFromSerial(double serial); // the day of a serial (truncated toward zero)
double serialFromDateTime(const QDateTime &dateTime);
double nowSerial(); // current local date and time
// Tests fix the clock behind nowSerial(); an empty function restores the real one.
void setNowSerialOverride(std::function<double()> now);

} // namespace anketer
