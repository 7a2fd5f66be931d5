// Feeds arbitrary text to the reading of date texts: the date cells of list
// rows and what a person types or pastes into a date box (which is trimmed
// first), under a day-first pattern with two-digit day and month (dd.MM.yyyy)
// and a month-first one without padding (M/d/yy). A text that reads as a date
// always formats back to a text that reads as the same date, and a date is
// never made outside the years a date text can hold.
#include "model/date_text.h"
#include "store/date_serial.h"
#include "store/errors.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using anketer::DatePattern;

static void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "property violated: %s [%s]\n", what, text.toUtf8().constData());
    std::abort();
}

static void check(const QString &text, const DatePattern &pattern, int currentYear)
{
    double serial = 0;
    try {
        serial = anketer::parseDateText(text, pattern, currentYear);
    } catch (const anketer::Exception &) {
        return;
    }
    if (!std::isfinite(serial) || serial != std::floor(serial))
        fail("a date text read as a serial that is not a whole day", text);
    const QDate day = anketer::dateFromSerial(serial);
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        fail("a date text read as a day outside the years 1 to 9999", text);
    const QString again = anketer::dateText(day, pattern);
    double back = 0;
    try {
        back = anketer::parseDateText(again, pattern, currentYear);
    } catch (const anketer::Exception &) {
        fail("the text of a date read from text does not read again", text);
    }
    if (back != serial)
        fail("the text of a date read from text reads as another date", text);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the current year, so the window of two-digit years
    // moves too.
    const int currentYear = 1950 + data[0] % 120;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    static const DatePattern dayFirst{DatePattern::DMY, u'.', true, true};
    static const DatePattern monthFirst{DatePattern::MDY, u'/', false, false};
    for (const DatePattern *pattern : {&dayFirst, &monthFirst}) {
        check(text, *pattern, currentYear);
        check(text.trimmed(), *pattern, currentYear);
    }
    return 0;
}
