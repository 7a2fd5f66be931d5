#include "model/keyboard_layout.h"

namespace anketer {

namespace {

// The Russian letter on each key of the US layout, by the key's unshifted character.
char16_t russianOnKey(char16_t latin)
{
    switch (latin) {
    case u'q':
        return u'й';
    case u'w':
        return u'ц';
    case u'e':
        return u'у';
    case u'r':
        return u'к';
    case u't':
        return u'е';
    case u'y':
        return u'н';
    case u'u':
        return u'г';
    case u'i':
        return u'ш';
    case u'o':
        return u'щ';
    case u'p':
        return u'з';
    case u'[':
        return u'х';
    case u']':
        return u'ъ';
    case u'a':
        return u'ф';
    case u's':
        return u'ы';
    case u'd':
        return u'в';
    case u'f':
        return u'а';
    case u'g':
        return u'п';
    case u'h':
        return u'р';
    case u'j':
        return u'о';
    case u'k':
        return u'л';
    case u'l':
        return u'д';
    case u';':
        return u'ж';
    case u'\'':
        return u'э';
    case u'z':
        return u'я';
    case u'x':
        return u'ч';
    case u'c':
        return u'с';
    case u'v':
        return u'м';
    case u'b':
        return u'и';
    case u'n':
        return u'т';
    case u'm':
        return u'ь';
    case u',':
        return u'б';
    case u'.':
        return u'ю';
    case u'`':
        return u'ё';
    default:
        return 0;
    }
}

// The shifted punctuation keys, as their unshifted key.
char16_t unshifted(char16_t c)
{
    switch (c) {
    case u'{':
        return u'[';
    case u'}':
        return u']';
    case u':':
        return u';';
    case u'"':
        return u'\'';
    case u'<':
        return u',';
    case u'>':
        return u'.';
    case u'~':
        return u'`';
    default:
        return 0;
    }
}

bool isLatinLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isCyrillic(QChar c)
{
    return c.script() == QChar::Script_Cyrillic && c.isLetter();
}

bool isRussianVowel(QChar c)
{
    return QStringView(u"аеёиоуыэюя").contains(c.toLower());
}

// Calls visit with each run of two or more characters that isLetter accepts.
template <typename IsLetter, typename Visit>
void forEachWord(QStringView text, IsLetter &&isLetter, Visit &&visit)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype begin = i;
        while (i < text.size() && isLetter(text[i]))
            ++i;
        if (i - begin >= 2)
            visit(text.sliced(begin, i - begin));
    }
}

} // namespace

QString fromLatinLayout(QStringView text)
{
    QString converted;
    converted.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isLatinLetter(c)) {
            const QChar russian(russianOnKey(c.toLower().unicode()));
            converted.append(c.isUpper() ? russian.toUpper() : russian);
            continue;
        }
        const bool nextToLetter = (i > 0 && isLatinLetter(text[i - 1])) ||
                                  (i + 1 < text.size() && isLatinLetter(text[i + 1]));
        const char16_t shiftedKey = unshifted(c.unicode());
        const char16_t key = shiftedKey ? shiftedKey : c.unicode();
        const char16_t russian = key < 0x80 && !isLatinLetter(QChar(key)) ? russianOnKey(key) : 0;
        if (russian && nextToLetter)
            converted.append(shiftedKey ? QChar(russian).toUpper() : QChar(russian));
        else
            converted.append(c);
    }
    return converted;
}

std::optional<QString> mistypedRussian(QStringView text)
{
    // A Russian word typed on the Latin layout has few Latin vowels: of the
    // Russian letters only "у", "ф", "г", "ш" and "щ" sit on the keys of
    // a, e, i, o, u; a word written in Latin letters has one in nearly every
    // syllable. Words of one letter ("g." for a town) are not counted.
    for (const QChar c : text)
        if (isCyrillic(c))
            return std::nullopt;
    qsizetype latinLetters = 0, latinVowels = 0;
    forEachWord(text, isLatinLetter, [&](QStringView word) {
        latinLetters += word.size();
        for (const QChar c : word)
            latinVowels += QStringView(u"aeiou").contains(c.toLower());
    });
    if (latinLetters < 3 || latinVowels * 4 >= latinLetters)
        return std::nullopt;

    const QString converted = fromLatinLayout(text);
    qsizetype letters = 0, vowels = 0;
    bool possible = true;
    forEachWord(
        converted, [](QChar c) { return c.isLetter(); },
        [&](QStringView word) {
            possible = possible && !QStringView(u"ьъы").contains(word.front().toLower());
            letters += word.size();
            for (const QChar c : word)
                vowels += isRussianVowel(c);
        });
    if (!possible || vowels * 4 < letters)
        return std::nullopt;
    return converted;
}

} // namespace anketer
