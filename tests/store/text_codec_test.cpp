// Windows-1251 at the store's boundary: every byte decodes and encodes back,
// and a character the code page cannot hold is refused, never replaced.

#include "store/errors.h"
#include "store/text_codec.h"

#include <gtest/gtest.h>

using namespace anketer;

namespace {

// All 256 values go through in one array, including 0x98, to which Windows-1251 assigns no
// character: that byte too must decode to something that encodes back to it.
TEST(Windows1251, EveryByteDecodesAndEncodesBackToItself)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    const QString text = fromWindows1251(all);
    // One byte gives one UTF-16 unit. A shorter text must stop the test here, since the last loop
    // indexes it.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1251(text, u"test"), all);
    EXPECT_EQ(firstUnstorableCharacter(text), std::nullopt);
    // The round trip alone would also pass for a table with two characters swapped, so the ASCII
    // half is pinned to its code points here.
    for (int byte = 0; byte < 0x80; ++byte)
        EXPECT_EQ(text[byte].unicode(), byte);
}

TEST(Windows1251, KnownCharactersHaveTheirBytes)
{
    struct Case {
        const char *text; // UTF-8
        // Read up to the first NUL, so no row can hold one; the check after the loop passes its
        // length of 2 explicitly.
        const char *bytes;
    };
    const Case cases[] = {
        {"Иванов", "\xC8\xE2\xE0\xED\xEE\xE2"},
        {"Да", "\xC4\xE0"},
        {"Нет", "\xCD\xE5\xF2"},
        {"Ёё", "\xA8\xB8"},
        {"№ €", "\xB9 \x88"},
        {"«»", "\xAB\xBB"},
        {"Ўў Її Єє", "\xA1\xA2 \xAF\xBF \xAA\xBA"},
        {"", ""},
        {"E-mail: a@b.ru\t\r\n", "E-mail: a@b.ru\t\r\n"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(toWindows1251(text, u"test"), QByteArray(c.bytes)) << c.text;
        EXPECT_EQ(fromWindows1251(QByteArray(c.bytes)), text) << c.text;
    }
    // A NUL inside a text is a character like any other.
    EXPECT_EQ(toWindows1251(QString(QChar(0)) + u'a', u"test"), QByteArray("\0a", 2));
}

TEST(Windows1251, UnstorableCharactersAreRefusedNamingTheFieldAndTheCharacter)
{
    struct Case {
        QString text;
        char32_t first;
        const char *description;
    };
    // The first row holds two unstorable characters, and the earlier one must be named. A
    // surrogate pair counts as one code point, a lone surrogate as itself. U+0085 and U+0080 are
    // refused although the bytes 0x85 and 0x80 exist, because those bytes stand for other
    // characters. Controls and lone surrogates are described by number alone.
    const Case cases[] = {
        {QStringLiteral("Ива\u6F22нов\u00E9"), 0x6F22, "«漢» (U+6F22)"},
        {QStringLiteral("ok \U0001F600"), 0x1F600, "«😀» (U+1F600)"},
        {QString(QChar(0xD800)) + u'a', 0xD800, "(U+D800)"},
        {QStringLiteral("a\u0085"), 0x85, "(U+0085)"},
        {QStringLiteral("\u0080"), 0x80, "(U+0080)"},
        {QStringLiteral("caf\u00E9"), 0xE9, "«é» (U+00E9)"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(firstUnstorableCharacter(c.text), c.first) << c.description;
        EXPECT_FALSE(isStorable(c.first)) << c.description;
        try {
            toWindows1251(c.text, u"lbedSurname");
            ADD_FAILURE() << "stored " << c.description;
        } catch (const EEncodingError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Поле lbedSurname: символ %1 нельзя сохранить в кодировке "
                                     "Windows-1251")
                          .arg(QString::fromUtf8(c.description)));
        }
    }
    EXPECT_TRUE(isStorable(U'Ж'));
    EXPECT_TRUE(isStorable(U'A'));
    // The argument is a code point, not a byte: the euro sign is stored as 0x88.
    EXPECT_TRUE(isStorable(0x20AC)); // €
}

} // namespace
