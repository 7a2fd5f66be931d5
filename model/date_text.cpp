/*
 * Turns dates into text and text back into dates by a pattern of field order, separator and
 * padding derived from a locale's short date format. The overloads without a pattern fetch the one
 * in force on each call and hand over to those that take it, so the latter depend only on their
 * arguments. Writing and parsing walk the three positions of the pattern through the same letter
 * table, which keeps them in step. The only state shared between calls is the locale override.
 */
#include "model/date_text.h"

#include "store/errors.h"
#include "store/visible_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace anketer {

namespace {

// Empty means that the system locale applies. The reference lets the setter and the reader below
// work on the same object.
std::optional<QLocale> &patternLocaleOverride()
{
    static std::optional<QLocale> locale;
    return locale;
}

QChar fieldLetter(DatePattern::Order order, int position)
{
    // The rows follow the order of the enumerators DMY, MDY, YMD, which index them directly: a
    // change to the enum needs the same change here.
    static const char16_t letters[3][3] = {
        {u'd', u'M', u'y'}, {u'M', u'd', u'y'}, {u'y', u'M', u'd'}};
    return QChar(letters[order][position]);
}

// Digits of one group as a number; nullopt when empty, not all digits or too long.
std::optional<int> numberOf(QStringView digits)
{
    // Four digits at most also keep the sum below within 9999, so it cannot overflow.
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    int number = 0;
    for (QChar c : digits) {
        // Only ASCII digits count; digits of other scripts, a sign or an inner space make the
        // group no number.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

} // namespace

QString DatePattern::qtFormat() const
{
    QString format;
    for (int position = 0; position < 3; ++position) {
        // An apostrophe opens quoted text in a Qt date format, so as a separator it has to be
        // doubled.
        if (position > 0)
            format += separator == u'\'' ? QStringLiteral("''") : QString(separator);
        const QChar letter = fieldLetter(order, position);
        format += QString(letter == u'y' ? 4 : 2, letter);
    }
    return format;
}

DatePattern datePatternOf(const QLocale &locale)
{
    DatePattern pattern; // day, month, year with '.'
    // Dates follow the date settings alone: where those are the C or POSIX
    // locale's (whatever the language settings say), the Russian pattern holds.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    if (format == QLocale::c().dateFormat(QLocale::ShortFormat))
        return pattern;

    QString letters; // the order in which d, M and y first appear
    bool separatorFound = false;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A doubled apostrophe flips the state twice and so leaves it as it was.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        const bool field = !quoted && (c == u'd' || c == u'M' || c == u'y');
        if (field) {
            // Only the first run of each letter decides the order and padding: "d.MM.yyyy" gives
            // the letters "dMy", an unpadded day and a padded month.
            if (!letters.contains(c)) {
                letters += c;
                // "d" and "M" alone leave one-digit numbers unpadded.
                const bool single = i + 1 >= format.size() || format[i + 1] != c;
                if (c == u'd')
                    pattern.twoDigitDay = !single;
                else if (c == u'M')
                    pattern.twoDigitMonth = !single;
            }
        } else if (!separatorFound && letters.size() == 1 && !c.isLetterOrNumber() &&
                   c.category() != QChar::Other_Format) {
            // Direction marks beside the separator (the Arabic formats put U+200F before
            // each "/") only steer the display; the separator is the character they mark.
            pattern.separator = c;
            separatorFound = true;
        }
    }

    // Any other order, or a missing field, gives the whole default pattern, dropping the padding
    // and separator gathered so far.
    if (letters == u"dMy")
        pattern.order = DatePattern::DMY;
    else if (letters == u"Mdy")
        pattern.order = DatePattern::MDY;
    else if (letters == u"yMd")
        pattern.order = DatePattern::YMD;
    else
        return DatePattern();
    if (!separatorFound)
        pattern.separator = u'.';
    return pattern;
}

DatePattern currentDatePattern()
{
    const std::optional<QLocale> &locale = patternLocaleOverride();
    return datePatternOf(locale ? *locale : QLocale::system());
}

void setDatePatternOverride(const QLocale *locale)
{
    // The locale is copied, so the caller's object need not outlive the call.
    if (locale)
        patternLocaleOverride() = *locale;
    else
        patternLocaleOverride().reset();
}

QString dateText(double serial)
{
    return dateText(dateFromSerial(serial), currentDatePattern());
}

QString dateText(QDate date, const DatePattern &pattern)
{
    // An invalid date gives an empty text, not an error.
    if (!date.isValid())
        return QString();
    QString text;
    for (int position = 0; position < 3; ++position) {
        if (position > 0)
            text += pattern.separator;
        switch (fieldLetter(pattern.order, position).unicode()) {
        case u'd':
            text += QStringLiteral("%1").arg(date.day(), pattern.twoDigitDay ? 2 : 1, 10,
                                             QLatin1Char('0'));
            break;
        case u'M':
            text += QStringLiteral("%1").arg(date.month(), pattern.twoDigitMonth ? 2 : 1, 10,
                                             QLatin1Char('0'));
            break;
        default:
            text += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        }
    }
    return text;
}

double parseDateText(const QString &text, ShortYear rule)
{
    return parseDateText(text, currentDatePattern(), dateFromSerial(nowSerial()).year(), rule);
}

double parseDateText(const QString &text, const DatePattern &pattern, int currentYear,
                     ShortYear rule)
{
    const auto invalid = [&text] {
        // A cell read from a file may hold any character.
        return EConvertError(QStringLiteral("'%1' is not a valid date").arg(visibleText(text)));
    };

    QStringView rest = QStringView(text);
    while (!rest.isEmpty() && rest.front() == u' ')
        rest = rest.sliced(1);
    while (!rest.isEmpty() && rest.back() == u' ')
        rest.chop(1);

    int day = 0;
    int month = 0;
    int year = 0;
    for (int position = 0; position < 3; ++position) {
        // The last field takes all that remains, so a further separator, as in "1.2.2015.", ends
        // up among its digits and is refused.
        qsizetype end = position < 2 ? rest.indexOf(pattern.separator) : rest.size();
        if (end < 0)
            throw invalid();
        const QStringView digits = rest.first(end);
        const std::optional<int> number = numberOf(digits);
        if (!number)
            throw invalid();
        rest = rest.sliced(position < 2 ? end + 1 : end);
        switch (fieldLetter(pattern.order, position).unicode()) {
        case u'd':
            day = *number;
            break;
        case u'M':
            month = *number;
            break;
        default:
            year = *number;
            // The length of the text decides, not the value: "15" is a short year, while "0015" is
            // the year 15. With 2024 as the current year, "24" stays 2024 and "30" gives 2024 - 94
            // = 1930. Adding 100 before the second remainder keeps the distance from going
            // negative.
            if (digits.size() <= 2 && rule == ShortYear::NotAfterNow) {
                // The latest year ending in these digits that is not after the current one.
                year = currentYear - ((currentYear - year) % 100 + 100) % 100;
            } else if (digits.size() <= 2) {
                // Into the hundred years that begin fifty years before the current year.
                const int windowStart = currentYear - 50;
                // With 2024 as the current year the window starts at 1974 and the century added is
                // 1900: "74" gives 1974, while "30" gives 1930, which lies before the window and
                // becomes 2030.
                year += windowStart - windowStart % 100;
                if (year < windowStart)
                    year += 100;
            }
            break;
        }
    }
    // The day is checked only once the year is complete, since 29 February depends on it.
    if (year < 1 || !QDate::isValid(year, month, day))
        throw invalid();
    return serialFromDate(QDate(year, month, day));
}

bool isImpossibleDate(const QString &text, const DatePattern &pattern, int currentYear)
{
    const QStringList parts = text.trimmed().split(pattern.separator);
    // The test asks whether a number is there, not whether it is nonzero, so "00.01.2015" has the
    // shape of a date and goes on to be parsed.
    if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(),
                                          [](const QString &part) { return numberOf(part); }))
        return false;
    try {
        parseDateText(text, pattern, currentYear);
    } catch (const EConvertError &) {
        return true;
    }
    return false;
}

} // namespace anketer
