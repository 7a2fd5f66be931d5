#include "store/visible_text.h"

namespace anketer {

namespace {

// An undecodable byte b of a file name is held as the lone surrogate U+DC00 + b.
constexpr char16_t FirstByteMark = 0xDC80;
constexpr char16_t LastByteMark = 0xDCFF;

} // namespace

QString visibleText(QStringView text)
{
    static const char hexDigits[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pairedLow = i > 0 && text[i - 1].isHighSurrogate();
        unsigned byte = 0x100;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            byte = c;
        else if (c >= FirstByteMark && c <= LastByteMark && !pairedLow)
            byte = c - 0xDC00u;
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) {
            // A mark that turns the direction of the text after it.
            out += QStringLiteral("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(hexDigits[(c >> shift) & 0xF]);
        } else if (byte < 0x100) {
            out += QStringLiteral("\\x");
            out += QLatin1Char(hexDigits[byte >> 4]);
            out += QLatin1Char(hexDigits[byte & 0xF]);
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace anketer
