/*
 * Converts file names between the system's bytes and QString without losing a byte of a name read
 * from the system. Decoding takes one UTF-8 sequence at a time and turns a byte that starts none
 * into a lone low surrogate; encoding finds those marks and sends the text between them through
 * toUtf8(). The other two functions rest on this pair, one to compare Qt's own encoding with it,
 * one to decode the working folder.
 */
#include "model/file_name.h"

#include <QDir>
#include <QFile>

#include <climits>

#include <unistd.h>

namespace anketer {

namespace {

constexpr char16_t ByteMarkBase = 0xDC00;

bool isContinuation(quint8 byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of bytes, 0 when
// there is none (a stray or cut byte, an overlong form, a surrogate).
qsizetype sequenceLength(QByteArrayView bytes, char32_t &codePoint)
{
    const auto b0 = quint8(bytes[0]);
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    qsizetype length;
    char32_t minimum;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would pass U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = b0 & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(quint8(bytes[i])))
            return 0;
        codePoint = (codePoint << 6) | (quint8(bytes[i]) & 0x3F);
    }
    // E0 80 AF would give 0x2F, below the minimum 0x800. ED B2 80 would give U+DC80, the mark of a
    // lone byte 0x80, and could not be told from it on the way back.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString fileNameFromNative(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        char32_t codePoint = 0;
        const qsizetype length = sequenceLength(bytes, codePoint);
        if (length == 0) {
            name += QChar(char16_t(ByteMarkBase + quint8(bytes[0])));
            // Just one byte is passed over, so D0 41 gives U+DCD0 and then "A".
            bytes = bytes.sliced(1);
            continue;
        }
        name += QString::fromUcs4(&codePoint, 1);
        bytes = bytes.sliced(length);
    }
    return name;
}

QByteArray nativeFileName(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype to) {
        if (to > plainFrom)
            bytes += QStringView(name).sliced(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // U+1F480 is held as D83D DC80: its second half belongs to a character and is no mark.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        if (c >= 0xDC80 && c <= 0xDCFF && !paired) {
            flushPlain(i);
            bytes += char(c - ByteMarkBase);
            plainFrom = i + 1;
        }
    }
    flushPlain(name.size());
    return bytes;
}

bool qtReachesFileName(const QString &name)
{
    return QFile::encodeName(name) == nativeFileName(name);
}

QString absoluteFileName(const QString &name)
{
    if (name.startsWith(u'/'))
        return QDir::cleanPath(name);
    char buffer[PATH_MAX];
    const char *folder = ::getcwd(buffer, sizeof buffer);
    const QString base = folder ? fileNameFromNative(folder) : QDir::currentPath();
    return QDir::cleanPath(base + u'/' + name);
}

} // namespace anketer
