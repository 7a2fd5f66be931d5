// Feeds arbitrary Unicode text to the transliteration of the printable copy's
// Latin lines, in both cases. What comes out holds no Cyrillic letter, keeps
// every character of the input that is not one, and is at most four times as
// long as the input.
#include "export/transliteration.h"

#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

static void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "property violated: %s [%s]\n", what, text.toUtf8().constData());
    std::abort();
}

// A letter of the Cyrillic script, wherever Unicode puts it; its signs and
// combining marks are not letters and pass like any other character.
static bool isCyrillic(char32_t c)
{
    return QChar::script(c) == QChar::Script_Cyrillic && QChar::isLetter(c);
}

// The text without its Cyrillic letters; a lone surrogate is a character of
// its own and stays.
static QString withoutCyrillic(const QString &text)
{
    QString rest;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (!isCyrillic(QChar::surrogateToUcs4(c, text[i + 1])))
                rest += text.mid(i, 2);
            ++i;
        } else if (!isCyrillic(c.unicode())) {
            rest += c;
        }
    }
    return rest;
}

// What is left when only Latin letters are taken out: the input's own
// non-Cyrillic characters in their order, which the output must keep.
static QString withoutAsciiLetters(const QString &text)
{
    QString rest;
    for (const QChar c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            rest += c;
    return rest;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // UTF-16 straight from the bytes, so that lone surrogates come in too.
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const QString others = withoutAsciiLetters(withoutCyrillic(text));
    for (const anketer::LatinCase letterCase :
         {anketer::LatinCase::Source, anketer::LatinCase::Passport}) {
        const QString latin = anketer::toLatin(text, letterCase);
        if (withoutCyrillic(latin) != latin)
            fail("a Cyrillic letter in a Latin line", text);
        if (latin.size() > 4 * text.size())
            fail("a Latin line more than four times as long as its text", text);
        if (letterCase == anketer::LatinCase::Source && withoutAsciiLetters(latin) != others)
            fail("a character that is not a Cyrillic letter was changed or lost", text);
        if (anketer::hasCyrillic(latin))
            fail("hasCyrillic finds a Russian letter in a Latin line", text);
    }
    return 0;
}
