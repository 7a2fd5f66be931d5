/*
 * Converts text both ways through one 256-entry table and its inverse hash, filled from Qt's
 * decoder when first needed and only read afterwards. Decoding is a plain index by byte. Encoding
 * and the storability checks walk the text through characterAt, so a surrogate pair is judged and
 * reported as one character. A missing or unsuitable codec is remembered in the table and becomes
 * an EEncodingError whenever the table is asked for.
 */
#include "store/text_codec.h"

#include "store/errors.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace anketer {

namespace {

// The 256 characters of Windows-1251 and their way back, taken once from Qt's codec.
struct Windows1251Tables {
    bool valid = true;
    std::array<char16_t, 256> decode{};
    QHash<char16_t, quint8> encode;

    Windows1251Tables()
    {
        QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
        // The result is recorded, not thrown: a throw here would leave the static in tables()
        // unbuilt and repeat the work at every call.
        valid = decoder.isValid();
        for (int byte = 0; byte < 256 && valid; ++byte) {
            const char in = char(byte);
            const QString out = decoder.decode(QByteArrayView(&in, 1));
            // Every byte must stand for exactly one character, no two for the same one,
            // and ASCII for itself (the converters take ASCII without a look-up).
            if (decoder.hasError() || out.size() != 1 || encode.contains(out[0].unicode()) ||
                (byte < 0x80 && out[0].unicode() != byte)) {
                valid = false;
                break;
            }
            decode[size_t(byte)] = out[0].unicode();
            encode.insert(out[0].unicode(), quint8(byte));
        }
        if (!valid)
            encode.clear();
    }
};

const Windows1251Tables &tables()
{
    static const Windows1251Tables instance;
    if (!instance.valid)
        throw EEncodingError(QStringLiteral("Кодировка Windows-1251 недоступна"));
    return instance;
}

// The character starting at index and the number of UTF-16 units it takes.
// A lone surrogate counts as a character of its own (and is never storable).
char32_t characterAt(QStringView text, qsizetype index, qsizetype &units)
{
    const char16_t first = text[index].unicode();
    // A high surrogate in the last place has no partner to read, hence the bound. D83D DE00 gives
    // U+1F600 with units 2; D83D alone gives U+D83D with units 1.
    if (QChar::isHighSurrogate(first) && index + 1 < text.size() &&
        QChar::isLowSurrogate(text[index + 1].unicode())) {
        units = 2;
        return QChar::surrogateToUcs4(first, text[index + 1].unicode());
    }
    units = 1;
    return first;
}

QString describeCharacter(char32_t character)
{
    const QString code =
        QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    const bool printable = !QChar::isSurrogate(character) && QChar::isPrint(character);
    if (!printable)
        return QStringLiteral("(%1)").arg(code);
    return QStringLiteral("«%1» (%2)").arg(QString::fromUcs4(&character, 1), code);
}

} // namespace

QString fromWindows1251(QByteArrayView bytes)
{
    const auto &decode = tables().decode;
    // One unit per byte is exact, because the table accepts only bytes that decode to a single
    // unit.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = decode[quint8(bytes[i])];
    return text;
}

bool isStorable(char32_t character)
{
    // The range test must come before the cast, which drops the high bits: U+10410 would become
    // U+0410 and pass for the Cyrillic А.
    return character <= 0xFFFF && !QChar::isSurrogate(character) &&
           tables().encode.contains(char16_t(character));
}

std::optional<char32_t> firstUnstorableCharacter(QStringView text)
{
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        const char32_t character = characterAt(text, i, units);
        // ASCII needs no table, so a text of ASCII alone gives nullopt even without the codec,
        // where toWindows1251 would throw.
        if (character >= 0x80 && !isStorable(character))
            return character;
    }
    return std::nullopt;
}

QByteArray toWindows1251(QStringView text, QStringView fieldName)
{
    const Windows1251Tables &t = tables();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    qsizetype length = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        const char32_t character = characterAt(text, i, units);
        if (character < 0x80) {
            bytes[length++] = char(character);
            continue;
        }
        const auto found = character <= 0xFFFF && !QChar::isSurrogate(character)
                               ? t.encode.constFind(char16_t(character))
                               : t.encode.constEnd();
        // The first unstorable character ends the conversion and no bytes are returned. Both
        // arguments are filled in one pass, so a "%2" inside fieldName stays plain text.
        if (found == t.encode.constEnd())
            throw EEncodingError(QStringLiteral("Поле %1: символ %2 нельзя сохранить в кодировке "
                                                "Windows-1251")
                                     .arg(fieldName, describeCharacter(character)));
        bytes[length++] = char(*found);
    }
    bytes.truncate(length);
    return bytes;
}

} // namespace anketer
