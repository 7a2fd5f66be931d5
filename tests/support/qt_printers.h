#pragma once
// How a failed expectation shows Qt's text and bytes: a QString as its text in
// quotes, a QByteArray as its bytes in quotes, where gtest would otherwise
// show their memory ("2-byte object <24-04>"). Every test source sees these
// (the test targets include this header first), so each value prints the same
// way everywhere. They are in the global namespace, where QString and
// QByteArray are, for gtest to find them.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <ostream>

// Printable characters as they are, the others as \n, \t, \" or \uXXXX, so an
// invisible or misplaced character shows where it is.
inline void PrintTo(const QString &text, std::ostream *out)
{
    QString shown;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            shown += u'\\' + QString(c);
        else if (c == u'\n')
            shown += u"\\n"_qs;
        else if (c == u'\t')
            shown += u"\\t"_qs;
        else if (c.isPrint() && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            shown += c;
        else
            shown += u"\\u"_qs + QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper();
    }
    *out << '"' << shown.toStdString() << '"';
}

// Printable ASCII as it is, every other byte as \xNN.
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"';
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b == '"' || b == '\\') {
            *out << '\\' << byte;
        } else if (b >= 0x20 && b < 0x7f) {
            *out << byte;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            *out << escaped;
        }
    }
    *out << '"';
}
