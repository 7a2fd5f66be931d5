#pragma once
// Reading a printed copy back: its HTML tables and field rows, and the text of
// its PDF through poppler's tools. Shared by the export and CLI suites.

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace anketer::testing {

// ---- Reading the HTML back --------------------------------------------------

inline QString unescaped(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    text.remove(tag);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // A caption's no-break spaces read as spaces.
    text.replace(QChar(0x00A0), QChar(u' '));
    return text;
}

struct HtmlRow {
    QString rowClass;
    QStringList cells; // the text of each th or td, unescaped, without its Latin line
    QStringList latin; // each cell's Latin line, empty where it has none
};

struct HtmlTable {
    QString tableClass;
    std::vector<HtmlRow> rows;
};

inline std::vector<HtmlTable> tablesOf(const QString &html)
{
    static const QRegularExpression table(QStringLiteral("<table class=\"(\\w+)\">(.*?)</table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(QStringLiteral("<tr(?: class=\"(\\w+)\")?>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression latin(QStringLiteral("<div class=\"latin\"[^>]*>(.*?)</div>"));
    std::vector<HtmlTable> tables;
    for (const auto &t : table.globalMatch(html)) {
        HtmlTable parsed{t.captured(1), {}};
        for (const auto &r : row.globalMatch(t.captured(2))) {
            HtmlRow cells{r.captured(1), {}, {}};
            for (const auto &c : cell.globalMatch(r.captured(2))) {
                QString text = c.captured(1);
                const QRegularExpressionMatch line = latin.match(text);
                cells.latin.append(line.hasMatch() ? unescaped(line.captured(1)) : QString());
                text.remove(latin);
                cells.cells.append(unescaped(text));
            }
            parsed.rows.push_back(cells);
        }
        tables.push_back(parsed);
    }
    return tables;
}

// The label and value of every field row in document order, a disabled row's
// value followed by its note.
inline std::vector<std::pair<QString, QString>> fieldRowsOf(const QString &html)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const HtmlTable &table : tablesOf(html))
        if (table.tableClass == u"fields")
            for (const HtmlRow &row : table.rows)
                rows.emplace_back(row.cells.value(0), row.cells.value(1));
    return rows;
}

inline std::vector<HtmlTable> listTablesOf(const QString &html)
{
    std::vector<HtmlTable> lists;
    for (const HtmlTable &table : tablesOf(html))
        if (table.tableClass == u"list")
            lists.push_back(table);
    return lists;
}

inline QStringList disabledLabelsOf(const QString &html)
{
    QStringList labels;
    for (const HtmlTable &table : tablesOf(html))
        for (const HtmlRow &row : table.rows)
            if (row.rowClass == u"disabled")
                labels.append(row.cells.value(0));
    return labels;
}

inline QStringList matchesOf(const QString &html, const QString &pattern)
{
    const QRegularExpression expression(pattern);
    QStringList found;
    for (const auto &match : expression.globalMatch(html))
        found.append(unescaped(match.captured(1)));
    return found;
}

// ---- Reading the PDF back ---------------------------------------------------

inline QString popplerTool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

inline QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(-1)) << program.toStdString();
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << " " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

#define REQUIRE_POPPLER()                                                                          \
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty() ||                  \
        popplerTool("pdffonts").isEmpty())                                                         \
    GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdffonts) are not installed"

// The text of the PDF (or of one page of it), with every run of white space
// made one blank, so that a value wrapped onto two lines still reads whole.
inline QString pdfText(const QString &pdf, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString::fromUtf8(runTool(popplerTool("pdftotext"), arguments))
        .replace(blanks, QStringLiteral(" "));
}

// A word of a PDF as pdftotext -bbox places it: its page (from 1) and box.
struct PdfWord {
    int page;
    qreal left, top, right, bottom;
    QString text;
};

inline std::vector<PdfWord> pdfWords(const QString &pdf)
{
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QString text = QString::fromUtf8(
        runTool(popplerTool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    std::vector<PdfWord> words;
    int page = 0;
    for (const auto &match : item.globalMatch(text)) {
        if (match.captured(0).startsWith(u"<page")) {
            ++page;
            continue;
        }
        words.push_back({page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble(),
                         unescaped(match.captured(5))});
    }
    return words;
}

// The lines of a PDF's words, top to bottom and each left to right, whatever
// order the columns of a table were written in: each line is its page and the
// words that share its baseline, joined by blanks.
inline std::vector<std::pair<int, QString>> pdfLines(const std::vector<PdfWord> &words)
{
    std::vector<PdfWord> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PdfWord &a, const PdfWord &b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (std::abs(a.bottom - b.bottom) > 1)
            return a.bottom < b.bottom;
        return a.left < b.left;
    });
    std::vector<std::pair<int, QString>> lines;
    const PdfWord *previous = nullptr;
    for (const PdfWord &word : sorted) {
        if (previous != nullptr && previous->page == word.page &&
            std::abs(previous->bottom - word.bottom) <= 1)
            lines.back().second += u' ' + word.text;
        else
            lines.emplace_back(word.page, word.text);
        previous = &word;
    }
    return lines;
}

inline int pdfPages(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(runTool(popplerTool("pdfinfo"), {pdf})))
        .captured(1)
        .toInt();
}

} // namespace anketer::testing
