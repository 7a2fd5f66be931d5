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

// A letter of the Cyrillic blocks; their signs and combining marks are not
// letters and pass like any other character.
static bool isCyrillic(char32_t c)
{
    const bool block = (c >= 0x0400 && c <= 0x052F) || (c >= 0x1C80 && c <= 0x1C8F) ||
                       (c >= 0x2DE0 && c <= 0x2DFF) || (c >= 0xA640 && c <= 0xA69F) ||
                       (c >= 0x1E030 && c <= 0x1E08F);
    return block && QChar::isLetter(c);
}

static QString withoutCyrillic(const QString &text)
{
    QString rest;
    for (const char32_t c : text.toUcs4())
        if (!isCyrillic(c))
            rest += QString::fromUcs4(&c, 1);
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
        for (const char32_t c : latin.toUcs4())
            if (isCyrillic(c))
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
