// The date texts of entry-list rows: the short date pattern taken from a
// locale, writing a day in it and reading it back.

#include "model/date_text.h"
#include "store/errors.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace anketer;

namespace {

// The locale's name also becomes the name of the test, so it must be unique and hold only letters,
// digits and underscores. In the sample day, the day and month differ and have one digit each,
// which makes both their order and their padding visible.
struct PatternCase {
    const char *locale;
    DatePattern::Order order;
    char16_t separator;
    const char *qtFormat;
    const char *text; // 2024-03-05
};

// gtest finds this by the argument's type and shows the locale in its output instead of the raw
// bytes of the struct.
void PrintTo(const PatternCase &c, std::ostream *out)
{
    *out << c.locale;
}

class DatePatternOfLocale : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DatePatternOfLocale, TakesOrderAndSeparatorFromTheShortFormat)
{
    const PatternCase &c = GetParam();
    const DatePattern pattern = datePatternOf(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(pattern.order, c.order);
    EXPECT_EQ(pattern.separator, QChar(c.separator));
    // The two texts may differ on purpose: en_US gives "MM/dd/yyyy" for the box but "3/5/2024" as
    // the date text.
    EXPECT_EQ(pattern.qtFormat(), QString::fromLatin1(c.qtFormat));
    EXPECT_EQ(dateText(QDate(2024, 3, 5), pattern), QString::fromLatin1(c.text));
}

// The date boxes: numbers always, two-digit day and month, four-digit year,
// whatever the locale's own format abbreviates. The date text: the day and the
// month padded as the locale pads them, the year widened to four digits.
INSTANTIATE_TEST_SUITE_P(
    Locales, DatePatternOfLocale,
    ::testing::Values(PatternCase{"C", DatePattern::DMY, u'.', "dd.MM.yyyy", "05.03.2024"},
                      PatternCase{"ru_RU", DatePattern::DMY, u'.', "dd.MM.yyyy", "05.03.2024"},
                      PatternCase{"de_DE", DatePattern::DMY, u'.', "dd.MM.yyyy", "05.03.2024"},
                      PatternCase{"en_US", DatePattern::MDY, u'/', "MM/dd/yyyy", "3/5/2024"},
                      PatternCase{"en_GB", DatePattern::DMY, u'/', "dd/MM/yyyy", "05/03/2024"},
                      PatternCase{"nl_NL", DatePattern::DMY, u'-', "dd-MM-yyyy", "05-03-2024"},
                      PatternCase{"sv_SE", DatePattern::YMD, u'-', "yyyy-MM-dd", "2024-03-05"},
                      PatternCase{"zh_CN", DatePattern::YMD, u'/', "yyyy/MM/dd", "2024/3/5"},
                      PatternCase{"bg_BG", DatePattern::DMY, u'.', "dd.MM.yyyy", "5.03.2024"},
                      // Its format marks each "/" with a right-to-left mark.
                      PatternCase{"ar_SA", DatePattern::DMY, u'/', "dd/MM/yyyy", "5/3/2024"}),
    [](const auto &info) { return std::string(info.param.locale); });

// Covers the overload that takes a serial and no pattern, and then the odd inputs: year 1, an
// invalid date, and a separator that is special in Qt formats.
TEST(DateText, WritesTheDayOfASerialInThePatternInForce)
{
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    setDatePatternOverride(&american);
    // The whole part, 45366, is 15 March 2024. The fraction is the time of day and is cut off;
    // rounding would give the 16th.
    EXPECT_EQ(dateText(45366.83), "3/15/2024");
    // Cleared inside the test because american is a local object. From here the pattern follows
    // the system locale again.
    setDatePatternOverride(nullptr);
    EXPECT_EQ(currentDatePattern(), datePatternOf(QLocale::system()));

    EXPECT_EQ(dateText(QDate(1, 2, 3), DatePattern{}), "03.02.0001");
    // An invalid date gives an empty text and no exception.
    EXPECT_EQ(dateText(QDate(), DatePattern{}), QString());
    // In a Qt format an apostrophe opens quoted text and a doubled one stands for itself, so
    // qtFormat() doubles it while the written date has it once.
    const DatePattern quote{DatePattern::DMY, u'\''};
    EXPECT_EQ(quote.qtFormat(), "dd''MM''yyyy");
    EXPECT_EQ(dateText(QDate(2024, 3, 5), quote), "05'03'2024");
}

// The pattern in force comes from the date settings of the environment the
// program starts in: each case runs this test binary again under its settings.
TEST(DatePatternOfSystem, FollowsTheDateSettingsOfTheEnvironment)
{
    const char *const ChildMark = "ANKETER_PRINT_DATE_PATTERN";
    // The mark tells the child run from the parent. Without this branch each child would start
    // children of its own, without end.
    if (qEnvironmentVariableIsSet(ChildMark)) {
        // The label and the brackets let the parent pick the pattern out of gtest's own output,
        // and match it whole.
        std::printf("date pattern [%s]\n", qPrintable(currentDatePattern().qtFormat()));
        return;
    }

    struct Case {
        std::vector<std::pair<const char *, const char *>> settings;
        const char *pattern;
    };
    // The cases show the precedence: LC_ALL beats LC_TIME, and LC_TIME beats LANG. With
    // LC_ALL=sv_SE and LC_TIME=en_US the Swedish order results.
    const Case cases[] = {
        {{}, "dd.MM.yyyy"},
        {{{"LC_ALL", "C"}}, "dd.MM.yyyy"},
        {{{"LC_ALL", "POSIX"}}, "dd.MM.yyyy"},
        {{{"LANG", "C.UTF-8"}}, "dd.MM.yyyy"},
        {{{"LANG", "ru_RU.UTF-8"}}, "dd.MM.yyyy"},
        {{{"LANG", "en_US.UTF-8"}}, "MM/dd/yyyy"},
        {{{"LANG", "ar_SA.UTF-8"}}, "dd/MM/yyyy"},
        // Dates take LC_TIME, whatever the language.
        {{{"LANG", "en_US.UTF-8"}, {"LC_TIME", "C"}}, "dd.MM.yyyy"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "POSIX"}}, "dd.MM.yyyy"},
        {{{"LANG", "C"}, {"LC_TIME", "en_US.UTF-8"}}, "MM/dd/yyyy"},
        {{{"LC_ALL", "sv_SE.UTF-8"}, {"LC_TIME", "en_US.UTF-8"}}, "yyyy-MM-dd"},
    };
    // The link leads to the running binary, whatever the working directory or the name it was
    // started by.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    for (const Case &c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Inherited settings have to go first: an LC_ALL from the machine would override the LANG
        // a case sets. keys() returns a list of its own, so removing inside the loop is allowed.
        for (const QString &name : environment.keys())
            if (name.startsWith(u"LC_") || name == u"LANG" || name == u"LANGUAGE")
                environment.remove(name);
        std::string label;
        for (const auto &[name, value] : c.settings) {
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            label += std::string(name) + "=" + value + " ";
        }
        environment.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
        SCOPED_TRACE(label);

        QProcess child;
        child.setProcessEnvironment(environment);
        // The filter confines the child to this one test, which prints the pattern and returns.
        child.start(self, {QStringLiteral("--gtest_filter=DatePatternOfSystem.*")});
        // Waits without a time limit. It also gives false when the child could not be started.
        ASSERT_TRUE(child.waitForFinished(-1));
        ASSERT_EQ(child.exitCode(), 0);
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_TRUE(output.contains(QStringLiteral("date pattern [%1]").arg(c.pattern)))
            << output.toStdString();
    }
}

struct ParseCase {
    const char *text;
    QDate date; // invalid: not a valid date
};

// The quotes make leading and trailing blanks visible in the output.
void PrintTo(const ParseCase &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

class ParseDateText : public ::testing::TestWithParam<ParseCase> {};

// Day, month, year with '.', read in 2024: short years lie in 1974 to 2073.
TEST_P(ParseDateText, ReadsNumbersInThePatternsOrder)
{
    const ParseCase &c = GetParam();
    // UTF-8, because some texts hold Cyrillic or Arabic-Indic digits.
    const QString text = QString::fromUtf8(c.text);
    if (c.date.isValid()) {
        EXPECT_EQ(parseDateText(text, DatePattern{}, 2024), serialFromDate(c.date));
        return;
    }
    // Caught by hand and not with EXPECT_THROW, since the message is checked too: it must repeat
    // the text as it was given, blanks included.
    try {
        parseDateText(text, DatePattern{}, 2024);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid date").arg(text));
    }
}

// Blanks around the date and extra leading zeros pass; blanks inside it, a sign, a fifth year
// digit and non-Latin digits do not. A year of three digits, such as 999, is taken as it stands.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateText,
    ::testing::Values(
        ParseCase{"05.03.2024", QDate(2024, 3, 5)}, ParseCase{"5.3.2024", QDate(2024, 3, 5)},
        ParseCase{"  05.03.2024 ", QDate(2024, 3, 5)}, ParseCase{"29.02.2024", QDate(2024, 2, 29)},
        ParseCase{"01.01.1900", QDate(1900, 1, 1)}, ParseCase{"31.12.9999", QDate(9999, 12, 31)},
        ParseCase{"05.03.24", QDate(2024, 3, 5)}, ParseCase{"05.03.73", QDate(2073, 3, 5)},
        ParseCase{"05.03.74", QDate(1974, 3, 5)}, ParseCase{"1.1.0", QDate(2000, 1, 1)},
        ParseCase{"1.1.999", QDate(999, 1, 1)}, ParseCase{"0005.0003.2024", QDate(2024, 3, 5)},
        ParseCase{"", QDate()}, ParseCase{"29.02.2023", QDate()}, ParseCase{"31.04.2024", QDate()},
        ParseCase{"00.01.2024", QDate()}, ParseCase{"05.13.2024", QDate()},
        ParseCase{"05.03.0000", QDate()}, ParseCase{"05/03/2024", QDate()},
        ParseCase{"05.03", QDate()}, ParseCase{"05.03.2024.", QDate()},
        ParseCase{"05..2024", QDate()}, ParseCase{"+5.03.2024", QDate()},
        ParseCase{"05.03.20245", QDate()}, ParseCase{"05.03. 2024", QDate()},
        ParseCase{"05.03.2024 г.", QDate()}, ParseCase{"٥.٣.٢٠٢٤", QDate()}));

// The window runs from 50 years before the current year to 49 after it. In 2060 that is 2010 to
// 2109, so "10" gives 2010 and "09" gives 2109.
TEST(ParseDateTextWindow, ShortYearsFollowTheCurrentYear)
{
    struct Case {
        const char *text;
        int currentYear;
        int year;
    };
    const Case cases[] = {
        {"1.1.09", 2060, 2109}, {"1.1.10", 2060, 2010}, {"1.1.99", 2060, 2099},
        {"1.1.49", 2000, 2049}, {"1.1.50", 2000, 1950}, {"1.1.00", 2000, 2000},
        {"1.1.5", 2024, 2005},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseDateText(QString::fromLatin1(c.text), DatePattern{}, c.currentYear),
                  serialFromDate(QDate(c.year, 1, 1)))
            << c.text << " in " << c.currentYear;
}

// Here the window ends with the current year. In 2026 it is 1927 to 2026, so "26" stays 2026 while
// "27" falls back to 1927.
TEST(ParseDateTextWindow, ShortYearsOfDatesThatCannotLieAheadAreNotAfterTheCurrentYear)
{
    struct Case {
        const char *text;
        int currentYear;
        int year;
    };
    const Case cases[] = {
        {"1.1.55", 2026, 1955},
        {"1.1.26", 2026, 2026},
        {"1.1.27", 2026, 1927},
        {"1.1.00", 2026, 2000},
        {"1.1.99", 2026, 1999},
        {"1.1.5", 2026, 2005},
        {"1.1.00", 2000, 2000},
        {"1.1.01", 2000, 1901},
        {"1.1.99", 2099, 2099},
        // Four digits are taken as they stand, also ahead.
        {"1.1.2055", 2026, 2055},
        {"1.1.0055", 2026, 55},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseDateText(QString::fromLatin1(c.text), DatePattern{}, c.currentYear,
                                ShortYear::NotAfterNow),
                  serialFromDate(QDate(c.year, 1, 1)))
            << c.text << " in " << c.currentYear;
}

TEST(ParseDateTextWindow, OrderAndSeparatorComeFromThePattern)
{
    const DatePattern american{DatePattern::MDY, u'/'};
    const DatePattern swedish{DatePattern::YMD, u'-'};
    // The first number is the month here; read day first, the same text would be 3 May.
    EXPECT_EQ(parseDateText("03/05/2024", american, 2024), serialFromDate(QDate(2024, 3, 5)));
    EXPECT_EQ(parseDateText("2024-03-05", swedish, 2024), serialFromDate(QDate(2024, 3, 5)));
    EXPECT_THROW(parseDateText("05.03.2024", american, 2024), EConvertError);
    // 13 is refused as a month; the parser does not try the numbers in another order.
    EXPECT_THROW(parseDateText("13/05/2024", american, 2024), EConvertError);
}

} // namespace
