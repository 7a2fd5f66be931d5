#include "export/transliteration.h"

#include <QList>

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

bool isCyrillicLetter(char32_t c)
{
    return QChar::script(c) == QChar::Script_Cyrillic && QChar::isLetter(c);
}

// The Latin of the letters of other Cyrillic alphabets that neither the table
// nor a decomposition to a Russian letter covers, small; the languages of
// Russia and its neighbours write these.
const char *nearLatinOf(char32_t lower)
{
    switch (lower) {
    case U'ә': // Kazakh, Tatar, Bashkir, Azerbaijani
    case U'ӓ':
        return "a";
    case U'ғ':
    case U'ҕ':
    case U'ҝ':
        return "g";
    case U'қ':
    case U'ҡ':
    case U'ҟ':
    case U'ӄ':
        return "k";
    case U'ң':
    case U'ӈ':
    case U'ӊ':
        return "n";
    case U'ө':
    case U'ӫ':
        return "o";
    case U'ұ':
    case U'ү':
        return "u";
    case U'һ':
        return "h";
    case U'җ':
    case U'ӂ':
        return "zh";
    case U'ҙ':
        return "z";
    case U'ҫ':
        return "s";
    case U'ҳ':
    case U'ӽ':
    case U'ӿ':
        return "kh";
    case U'ҷ':
    case U'ҹ':
    case U'ӌ':
        return "ch";
    case U'ѣ':
    case U'ҽ':
    case U'ҿ':
        return "e";
    case U'ѳ':
        return "f";
    case U'ѵ':
    case U'ӏ':
        return "i";
    case U'ѯ':
        return "ks";
    case U'ѱ':
        return "ps";
    case U'ѡ':
    case U'ѻ':
        return "o";
    case U'ԁ':
        return "d";
    case U'ԛ':
        return "q";
    case U'ԝ':
        return "w";
    default:
        return nullptr;
    }
}

// The Latin of a Cyrillic letter beyond the table, small: that of the letter
// it decomposes to (Ӂ is Ж with a breve), of a near letter, or none at all
// for a letter that nothing stands for, so that no Cyrillic letter is ever
// left in a Latin line.
QString otherLatinOf(char32_t c)
{
    const QString parts = QChar::decomposition(c);
    if (!parts.isEmpty() && QChar::isLetter(parts.at(0).unicode())) {
        if (const char *latin = latinOf(lowerOf(parts.at(0).unicode())))
            return QString::fromLatin1(latin);
    }
    if (const char *latin = nearLatinOf(QChar::toLower(c)))
        return QString::fromLatin1(latin);
    return {};
}

} // namespace

bool hasCyrillic(const QString &text)
{
    for (const char32_t c : text.toUcs4())
        if (isCyrillicLetter(c))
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
        QString letters;
        if (latin != nullptr) {
            letters = QString::fromLatin1(latin);
        } else {
            char32_t code = c.unicode();
            qsizetype units = 1;
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, text[i + 1]);
                units = 2;
            }
            if (!isCyrillicLetter(code)) {
                out.append(text.mid(i, units));
                i += units - 1;
                continue;
            }
            i += units - 1;
            letters = otherLatinOf(code);
            if (letters.isEmpty())
                continue;
            if (QChar::isUpper(code))
                letters = letterCase == LatinCase::Passport || letters.size() == 1
                              ? letters.toUpper()
                              : letters.left(1).toUpper() + letters.mid(1);
            out.append(letters);
            continue;
        }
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
