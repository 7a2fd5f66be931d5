#include "export/transliteration.h"

namespace anketer {

namespace {

// The Latin of а ... я in alphabetical order, lower case; Ь has none.
constexpr const char *Letters[32] = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "i",    "k",  "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "ie", "y", "",  "e", "iu", "ia",
};

// The Latin of ѐ ... џ (U+0450 to U+045F), the letters of the other Cyrillic
// alphabets that Windows-1251 holds beside ё; nullptr where it holds none.
constexpr const char *OtherLetters[16] = {
    nullptr, "e", "d", "g", "ie", "dz", "i", "i", "j", "lj", "nj", "c", "k", nullptr, "u", "dz",
};

// The Latin of one small Cyrillic letter, or nullptr for any other character.
const char *latinOf(char16_t lower)
{
    if (lower >= u'а' && lower <= u'я')
        return Letters[lower - u'а'];
    if (lower >= u'\u0450' && lower <= u'\u045F')
        return OtherLetters[lower - u'\u0450'];
    if (lower == u'ґ')
        return "g";
    return nullptr;
}

char16_t lowerOf(char16_t c)
{
    if (c >= u'А' && c <= u'Я')
        return char16_t(c + (u'а' - u'А'));
    if (c >= u'\u0400' && c <= u'\u040F')
        return char16_t(c + 0x50);
    if (c == u'Ґ')
        return u'ґ';
    return c;
}

bool isUpper(QChar c)
{
    return c.isUpper();
}

} // namespace

bool hasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (latinOf(lowerOf(c.unicode())) != nullptr)
            return true;
    return false;
}

QString toLatin(const QString &text, LatinCase letterCase)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char *latin = latinOf(lowerOf(c.unicode()));
        if (latin == nullptr) {
            out.append(c);
            continue;
        }
        const QString letters = QString::fromLatin1(latin);
        if (letterCase == LatinCase::Passport || !isUpper(c)) {
            out.append(letters);
        } else {
            // A capital of several Latin letters is all capitals inside a word
            // of capitals ("ЩУКА" -> "SHCHUKA") and a capital and small letters
            // otherwise ("Щука" -> "Shchuka"). The letter after decides, or the
            // one before where none follows.
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
            const QChar previous = i > 0 ? text[i - 1] : QChar();
            const bool inCapitals =
                next.isLetter() ? isUpper(next) : previous.isLetter() && isUpper(previous);
            out.append(inCapitals || letters.size() == 1
                           ? letters.toUpper()
                           : letters.left(1).toUpper() + letters.mid(1));
        }
    }
    // A passport writes a name in capitals, its Latin letters too ("Smith").
    return letterCase == LatinCase::Passport ? out.toUpper() : out;
}

} // namespace anketer
