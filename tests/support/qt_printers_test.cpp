// A failed expectation on Qt's text or bytes shows the value itself.

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Each table row turns one Qt value into text through gtest's PrintToString and compares it with
// the expected output, quotes and escapes included.
struct Printed {
    const char *name;
    // A plain function pointer lets each row print a value of a different type, so the rows'
    // lambdas must capture nothing.
    std::string (*print)();
    std::string expected;
};

// Found by argument-dependent lookup, so gtest shows a row by its name.
void PrintTo(const Printed &row, std::ostream *out)
{
    *out << row.name;
}

class QtPrinters : public ::testing::TestWithParam<Printed> {};

TEST_P(QtPrinters, ShowTheValueAsText)
{
    EXPECT_EQ(GetParam().print(), GetParam().expected);
}

// The bytes row passes its length, 8, so that the final zero byte is kept and must print as \x00.
INSTANTIATE_TEST_SUITE_P(
    Table, QtPrinters,
    ::testing::Values(
        Printed{"Cyrillic text", [] { return ::testing::PrintToString(u"Петров"_qs); },
                "\"Петров\""},
        Printed{"quotes and line breaks",
                [] { return ::testing::PrintToString(u"a \"b\"\\\n\tc"_qs); },
                R"("a \"b\"\\\n\tc")"},
        Printed{"invisible characters",
                [] { return ::testing::PrintToString(QString::fromUtf16(u"a\u202Eb\u00ADc\u2028")); },
                R"("a\u202Eb\u00ADc\u2028")"},
        Printed{"an empty text", [] { return ::testing::PrintToString(QString()); }, "\"\""},
        Printed{"bytes", [] { return ::testing::PrintToString(QByteArray("<N:\xcf\r\n\"\0", 8)); },
                R"("<N:\xCF\x0D\x0A\"\x00")"},
        Printed{"text inside a container",
                [] { return ::testing::PrintToString(QStringList() << u"а"_qs << u"б"_qs); },
                R"({ "а", "б" })"}));

} // namespace
