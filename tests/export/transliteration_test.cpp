// Russian text in Latin letters: every letter in both cases, the letters on
// which spellings differ, mixed scripts, and the two letter cases.

#include "export/transliteration.h"
#include "store/text_codec.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace anketer {
namespace {

struct Letter {
    const char *cyrillic; // capital, then small
    const char *latin;    // small
};

// The whole alphabet, in its order.
constexpr Letter Alphabet[] = {
    {"Аа", "a"},  {"Бб", "b"},  {"Вв", "v"},    {"Гг", "g"},  {"Дд", "d"},  {"Ее", "e"},
    {"Ёё", "e"},  {"Жж", "zh"}, {"Зз", "z"},    {"Ии", "i"},  {"Йй", "i"},  {"Кк", "k"},
    {"Лл", "l"},  {"Мм", "m"},  {"Нн", "n"},    {"Оо", "o"},  {"Пп", "p"},  {"Рр", "r"},
    {"Сс", "s"},  {"Тт", "t"},  {"Уу", "u"},    {"Фф", "f"},  {"Хх", "kh"}, {"Цц", "ts"},
    {"Чч", "ch"}, {"Шш", "sh"}, {"Щщ", "shch"}, {"Ъъ", "ie"}, {"Ыы", "y"},  {"Ьь", ""},
    {"Ээ", "e"},  {"Юю", "iu"}, {"Яя", "ia"},
};

// The other Cyrillic letters of Windows-1251 (Serbian, Macedonian,
// Ukrainian, Belarusian), each with the Latin of the passport table.
constexpr Letter OtherAlphabets[] = {
    {"Ђђ", "d"},  {"Ѓѓ", "g"},  {"Єє", "ie"}, {"Ѕѕ", "dz"}, {"Іі", "i"}, {"Її", "i"},  {"Јј", "j"},
    {"Љљ", "lj"}, {"Њњ", "nj"}, {"Ћћ", "c"},  {"Ќќ", "k"},  {"Ўў", "u"}, {"Џџ", "dz"}, {"Ґґ", "g"},
};

TEST(Transliteration, EveryLetterInBothCases)
{
    ASSERT_EQ(std::size(Alphabet), 33u);
    std::vector<Letter> letters(std::begin(Alphabet), std::end(Alphabet));
    letters.insert(letters.end(), std::begin(OtherAlphabets), std::end(OtherAlphabets));
    for (const Letter &letter : letters) {
        const QString pair = QString::fromUtf8(letter.cyrillic);
        ASSERT_EQ(pair.size(), 2);
        const QString capital = pair.left(1), small = pair.mid(1);
        const QString latin = QString::fromLatin1(letter.latin);
        SCOPED_TRACE(pair.toStdString());
        EXPECT_TRUE(hasCyrillic(small) && hasCyrillic(capital));
        EXPECT_EQ(toLatin(small), latin);
        EXPECT_EQ(toLatin(small, LatinCase::Passport), latin.toUpper());
        EXPECT_EQ(toLatin(capital, LatinCase::Passport), latin.toUpper());
        // A capital alone, as in an initial, starts a word: "Ж" -> "Zh".
        EXPECT_EQ(toLatin(capital), latin.left(1).toUpper() + latin.mid(1));
        // Among capitals it is capitals throughout.
        EXPECT_EQ(toLatin(capital + QStringLiteral("ОМ")), latin.toUpper() + QStringLiteral("OM"));
        EXPECT_EQ(toLatin(QStringLiteral("ДО") + capital), QStringLiteral("DO") + latin.toUpper());
    }
}

TEST(Transliteration, WordsAndMixedText)
{
    const struct {
        const char *text;
        LatinCase letterCase;
        const char *expected;
    } cases[] = {
        {"Иванова Мария", LatinCase::Passport, "IVANOVA MARIIA"},
        {"Иванова Мария", LatinCase::Source, "Ivanova Mariia"},
        {"Щукин Юрий Яковлевич", LatinCase::Passport, "SHCHUKIN IURII IAKOVLEVICH"},
        {"Жанна Хабибуллина-Цой", LatinCase::Source, "Zhanna Khabibullina-Tsoi"},
        {"ЖАННА", LatinCase::Source, "ZHANNA"},
        {"Подъезд, объект", LatinCase::Source, "Podieezd, obieekt"},
        {"Артём Семёнов", LatinCase::Passport, "ARTEM SEMENOV"},
        {"Сергей Ильич", LatinCase::Passport, "SERGEI ILICH"},
        {"Эльвира", LatinCase::Source, "Elvira"},
        {"ул. Ленина, д. 5, кв. 17", LatinCase::Source, "ul. Lenina, d. 5, kv. 17"},
        {"ООО «Ромашка» & Co. (IT)", LatinCase::Source, "OOO «Romashka» & Co. (IT)"},
        {"Smith Джон", LatinCase::Passport, "SMITH DZHON"},
        {"Smith", LatinCase::Source, "Smith"},
        {"Müller-Щукина", LatinCase::Passport, "MÜLLER-SHCHUKINA"},
        {"Шмидт, Jürgen", LatinCase::Source, "Shmidt, Jürgen"},
        // Letters of other Cyrillic alphabets take the same table's Latin.
        {"Їжак і ґанок", LatinCase::Source, "Izhak i ganok"},
        {"Їжакевич", LatinCase::Passport, "IZHAKEVICH"},
        {"Ўладзімір", LatinCase::Passport, "ULADZIMIR"},
        {"Київ", LatinCase::Passport, "KIIV"},
        {"Љубица Њежић Ђорђевић", LatinCase::Source, "Ljubitsa Njezhic Dordevic"},
        {"ЏЕЈЛАН", LatinCase::Source, "DZEJLAN"},
        {"", LatinCase::Passport, ""},
        {"  \t", LatinCase::Source, "  \t"},
        {"Щ.", LatinCase::Source, "Shch."},
        {"ЩЮ", LatinCase::Source, "SHCHIU"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toLatin(QString::fromUtf8(c.text), c.letterCase), QString::fromUtf8(c.expected));
    }
}

// Every Cyrillic letter that Windows-1251 holds becomes Latin: none is left
// on a Latin line.
TEST(Transliteration, NoCyrillicLetterOfWindows1251IsLeft)
{
    QString letters;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const QString c = fromWindows1251(QByteArray(1, char(byte)));
        if (c.size() == 1 && c[0].isLetter() && c[0].script() == QChar::Script_Cyrillic)
            letters += c;
    }
    ASSERT_EQ(letters.size(), 2 * (33 + 14));
    for (const QChar c : letters) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_TRUE(hasCyrillic(QString(c)));
        for (const LatinCase letterCase : {LatinCase::Source, LatinCase::Passport})
            for (const QChar out : toLatin(QString(c), letterCase))
                EXPECT_LT(out.unicode(), 0x80);
    }
}

// Letters of other Cyrillic alphabets, which a text typed or pasted outside
// the file (the CLI's latin, a JSON text) can hold: the Latin of the letter
// they are made from or of a near letter, or nothing, but never themselves.
// Found by fuzzing the transliteration.
TEST(Transliteration, LettersBeyondWindows1251BecomeLatinOrAreLeftOut)
{
    struct Case {
        QString text;
        QString source;
        QString passport;
    };
    const Case cases[] = {
        {QStringLiteral("Ӂ"), QStringLiteral("Zh"), QStringLiteral("ZH")}, // Ж with a breve
        {QStringLiteral("ӣ"), QStringLiteral("i"), QStringLiteral("I")},   // и with a macron
        {QStringLiteral("Әлия"), QStringLiteral("Aliia"), QStringLiteral("ALIIA")},
        {QStringLiteral("Қазақ"), QStringLiteral("Kazak"), QStringLiteral("KAZAK")},
        {QStringLiteral("Өмір"), QStringLiteral("Omir"), QStringLiteral("OMIR")},
        {QStringLiteral("ᴫ-ꙁ"), QStringLiteral("-"),
         QStringLiteral("-")}, // nothing stands for them
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_TRUE(hasCyrillic(c.text));
        EXPECT_EQ(toLatin(c.text), c.source);
        EXPECT_EQ(toLatin(c.text, LatinCase::Passport), c.passport);
    }
    // A lone surrogate is a character like any other and passes.
    const QString lone = QStringLiteral("x") + QChar(0xDE20) + QStringLiteral("Я");
    EXPECT_EQ(toLatin(lone), QStringLiteral("x") + QChar(0xDE20) + QStringLiteral("Ia"));
}

TEST(Transliteration, OnlyCyrillicLettersCountAsCyrillic)
{
    EXPECT_FALSE(hasCyrillic(QString()));
    EXPECT_FALSE(hasCyrillic(QStringLiteral("Smith 12-B, №5")));
    EXPECT_TRUE(hasCyrillic(QStringLiteral("Їі")));
    EXPECT_TRUE(hasCyrillic(QStringLiteral("Smith ё")));
    EXPECT_TRUE(hasCyrillic(QStringLiteral("Ь")));
}

} // namespace
} // namespace anketer
