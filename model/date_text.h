#pragma once
// The date text that entry-list rows store, in the short date pattern of the
// user's regional settings.

#include "store/date_serial.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace anketer {

// The order of day, month and year, the separator of a short date pattern and
// whether it writes the day and the month with two digits always.
struct DatePattern {
    enum Order { DMY, MDY, YMD } order = DMY;
    QChar separator = u'.';
    bool twoDigitDay = true;
    bool twoDigitMonth = true;
    // For the date boxes: numbers, two-digit day and month, four-digit year,
    // e.g. "dd.MM.yyyy".
    QString qtFormat() const;
    friend bool operator==(const DatePattern &, const DatePattern &) = default;
};

// The pattern of a locale's short date format; the C locale's own format (the
// C or POSIX date settings) gives "dd.MM.yyyy".
DatePattern datePatternOf(const QLocale &locale);

// The pattern in force: the system locale's unless a test has overridden it.
DatePattern currentDatePattern();
void setDatePatternOverride(const QLocale *locale); // nullptr restores the system's

// Date text of a serial's day in the current pattern: the day and the month
// padded as the pattern pads them, the year always with four digits.
QString dateText(double serial);
QString dateText(QDate date, const DatePattern &pattern);

// Where a one- or two-digit year lies: in the hundred years beginning fifty
// years before the current year, or, for a date that cannot lie ahead (a
// birth, a death), in the latest such year not after the current one.
enum class ShortYear { AroundNow, NotAfterNow };

// Parses numbers in the pattern's order with its separator, a one- or
// two-digit year by rule. Throws EConvertError "'%s' is not a valid date".
// Returns the day's serial.
double parseDateText(const QString &text, ShortYear rule = ShortYear::AroundNow);
double parseDateText(const QString &text, const DatePattern &pattern, int currentYear,
                     ShortYear rule = ShortYear::AroundNow);

// A text written as a date in the pattern, three numbers of one to four
// digits between its separators, that names no day: "31.02.2015",
// "99.99.2015", "1.1.0". A text of any other shape ("весной") is not one. A
// short year is read near currentYear, which decides a 29 February.
bool isImpossibleDate(const QString &text, const DatePattern &pattern, int currentYear);

} // namespace anketer
