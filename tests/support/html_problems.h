/*
 * Scans a document once from left to right, splitting it into runs of text and tags, and collects
 * a message for each problem instead of stopping at the first. A stack of open elements checks the
 * nesting, and a count of start tags per name serves the checks after the loop, which look at the
 * document as a whole. The caller gets the messages in the order they were found, so one mistake
 * may bring several.
 */
#pragma once
// A check of a printed copy's HTML, shared by the export and CLI suites.

#include <QByteArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace anketer::testing {

// What keeps a file from being a well-formed HTML5 document of one page:
// empty when nothing does. Checks the doctype, the UTF-8 encoding and its
// declaration, one html (lang="ru"), head and body, the nesting of every tag,
// and that text holds no unescaped "<" or ">" and no control characters.
inline QStringList htmlProblems(const QByteArray &bytes)
{
    QStringList problems;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding carries on past invalid bytes, putting replacement characters in their place, so
    // the later checks still run.
    const QString html = utf8.decode(bytes);
    if (utf8.hasError())
        problems.append(QStringLiteral("not UTF-8"));
    if (!html.startsWith(u"<!DOCTYPE html>\n"))
        problems.append(QStringLiteral("no doctype"));

    // These have no end tag and never go on the stack; any other element must be closed.
    static const QSet<QString> voidElements = {QStringLiteral("meta"), QStringLiteral("br"),
                                               QStringLiteral("col"),  QStringLiteral("hr"),
                                               QStringLiteral("link"), QStringLiteral("img")};
    // Captures the slash, the name and the attributes with their leading space. Attribute values
    // must be in double quotes and hold no angle brackets. A self-closing "<br/>" does not match
    // and is reported as a stray "<".
    static const QRegularExpression tag(
        QStringLiteral("<(/?)([a-zA-Z][a-zA-Z0-9]*)((?:\\s+[a-z-]+(?:=\"[^\"<>]*\")?)*)\\s*>"));
    QStringList open;
    QMap<QString, int> counts;
    qsizetype at = html.indexOf(u'\n') + 1; // after the doctype
    QString lastHeadTag;
    bool inStyle = false;
    while (at < html.size()) {
        const qsizetype next = html.indexOf(u'<', at);
        const QString text = html.mid(at, next < 0 ? -1 : next - at);
        // In a style sheet ">" is a child combinator and needs no escape.
        if (!inStyle && text.contains(u'>'))
            problems.append(QStringLiteral("unescaped > in \"%1\"").arg(text));
        for (const QChar c : text)
            if (c.category() == QChar::Other_Control && c != u'\n')
                problems.append(QStringLiteral("control character U+%1").arg(c.unicode(), 4, 16));
        if (next < 0)
            break;
        // The match is anchored at this "<"; otherwise the search would run on to a later tag and
        // skip the broken one.
        const QRegularExpressionMatch match =
            tag.match(html, next, QRegularExpression::NormalMatch,
                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) {
            problems.append(QStringLiteral("stray < at %1: %2").arg(next).arg(html.mid(next, 30)));
            // Only the "<" is passed over, so the rest of a broken tag is read as text and its ">"
            // is usually reported too.
            at = next + 1;
            continue;
        }
        const bool closing = !match.captured(1).isEmpty();
        const QString name = match.captured(2);
        if (closing) {
            // A wrong end tag leaves the stack as it is: "<p><b></p>" reports "</p> closes <b>",
            // and then both elements as unclosed.
            if (open.isEmpty() || open.back() != name)
                problems.append(QStringLiteral("</%1> closes <%2>")
                                    .arg(name, open.isEmpty() ? QString() : open.back()));
            else
                open.removeLast();
        } else {
            ++counts[name];
            if (!voidElements.contains(name))
                open.append(name);
            if (name == u"html" && match.captured(3) != u" lang=\"ru\"")
                problems.append(QStringLiteral("html without lang=\"ru\""));
            // A meta is not on the stack itself, so directly inside the head the stack is exactly
            // html and head.
            if (name == u"meta" && match.captured(3).contains(u"charset") &&
                (match.captured(3) != u" charset=\"utf-8\"" || open != QStringList{"html", "head"}))
                problems.append(QStringLiteral("misplaced charset: %1").arg(match.captured(0)));
        }
        inStyle = !closing && name == u"style";
        if (open.size() == 2 && open.front() == u"html")
            lastHeadTag = open.back();
        at = match.capturedEnd(0);
    }
    if (!open.isEmpty())
        problems.append(QStringLiteral("unclosed: ") + open.join(u' '));
    // Names are counted as written, so "<HTML>" does not count as html.
    for (const char *single : {"html", "head", "body", "title"})
        if (counts.value(QString::fromLatin1(single)) != 1)
            problems.append(
                QStringLiteral("%1 <%2> elements").arg(counts.value(single)).arg(single));
    if (!html.contains(QStringLiteral("<meta charset=\"utf-8\">")))
        problems.append(QStringLiteral("no charset"));
    if (html.indexOf(u"<head>") > html.indexOf(u"<body>"))
        problems.append(QStringLiteral("body before head"));
    // A missing style sheet gives -1 and passes, so it is optional, but one that is present must
    // start before the head ends.
    if (html.indexOf(u"<style>") > html.indexOf(u"</head>"))
        problems.append(QStringLiteral("style sheet outside head"));
    return problems;
}

} // namespace anketer::testing
