// Russian text in Latin letters: every letter in both cases, the letters on
// which spellings differ, mixed scripts, and the two letter cases.

#include "export/transliteration.h"

#include <gtest/gtest.h>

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

TEST(Transliteration, EveryLetterInBothCases)
{
    ASSERT_EQ(std::size(Alphabet), 33u);
    for (const Letter &letter : Alphabet) {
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
        // Letters of other Cyrillic alphabets are not Russian and pass as they are.
        {"Їжак і ґанок", LatinCase::Source, "Їzhak і ґanok"},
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

TEST(Transliteration, OnlyRussianLettersCountAsCyrillic)
{
    EXPECT_FALSE(hasCyrillic(QString()));
    EXPECT_FALSE(hasCyrillic(QStringLiteral("Smith 12-B, №5")));
    EXPECT_FALSE(hasCyrillic(QStringLiteral("Їі")));
    EXPECT_TRUE(hasCyrillic(QStringLiteral("Smith ё")));
    EXPECT_TRUE(hasCyrillic(QStringLiteral("Ь")));
}

} // namespace
} // namespace anketer
