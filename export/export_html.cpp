#include "export/export_html.h"

#include "export/export_document.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace anketer {

namespace {

// Screen: a centred column; a list too wide for a phone scrolls sideways in
// its own box. Print: A4 with the page's margins, the traveller's name and the
// page number in the bottom margin; table rows and blocks of fields are not
// split, headings stay with what follows, and the lists' header rows repeat on
// every page. Words break only between words; dates and numbers not at all;
// a word too long for any line (span.long) anywhere.
constexpr char StyleSheet[] = R"(
@page { size: A4; margin: 15mm 15mm 18mm 15mm;
        @bottom-left { content: %1; font: 7.5pt "DejaVu Sans", sans-serif; color: #888; }
        @bottom-right { content: "Страница " counter(page) " из " counter(pages);
                        font: 7.5pt "DejaVu Sans", sans-serif; color: #888; } }
html { font-family: "DejaVu Sans", "Segoe UI", Arial, sans-serif; font-size: 10pt;
       color: #000; background: #fff; }
body { max-width: 180mm; margin: 0 auto; padding: 8mm 4mm; line-height: 1.3; }
@media print { body { max-width: none; padding: 0; } }
h1 { font-size: 15pt; margin: 0 0 1mm; }
p.traveller { font-size: 13pt; font-weight: bold; margin: 0 0 2mm; }
p.filled { margin: 0 0 5mm; }
h2 { font-size: 13pt; margin: 7mm 0 1mm; padding-bottom: 1mm; border-bottom: 1.2pt solid #444; }
p.subtitle { margin: 0 0 3mm; color: #444; font-style: italic; }
h3 { font-size: 10.5pt; margin: 4mm 0 1mm; }
h1, h2, h3, p.subtitle { break-after: avoid; page-break-after: avoid; }
div.block { break-inside: avoid; page-break-inside: avoid; }
div.scroll { overflow-x: auto; margin: 0 0 3mm; }
@media print { div.scroll { overflow: visible; } }
table { width: 100%; border-collapse: collapse; margin: 0 0 3mm; }
div.scroll table { margin: 0; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { vertical-align: top; text-align: left; overflow-wrap: normal; word-break: normal;
         hyphens: manual; }
table.fields th { width: 40%; padding: 0.8mm 3mm 0.8mm 0; font-weight: normal; color: #333; }
table.fields td { padding: 0.8mm 0; border-bottom: 0.5pt solid #ccc; white-space: pre-wrap; }
table.list thead { display: table-header-group; }
table.list th, table.list td { border: 0.5pt solid #777; padding: 0.8mm 1.5mm; }
table.list th { background: #e6e6e6; font-weight: bold; }
table.list td { white-space: pre-wrap; }
table td.nobreak { white-space: nowrap; }
span.long { overflow-wrap: anywhere; word-break: break-all; }
.centre { text-align: center; }
tr.disabled th, tr.disabled td { color: #888; }
span.note, td.none { font-style: italic; color: #666; }
div.latin { color: #333; font-size: 9pt; }
p.latin-note { margin: 0 0 5mm; font-size: 9pt; color: #444; }
)";

// Words longer than this may break anywhere: no column is wide enough for a
// hostile file's 255-letter word, which would otherwise push the table wider
// than the page.
constexpr qsizetype LongWord = 24;

// text escaped for HTML, each word too long for a column marked as such.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        const bool space = text[at].isSpace();
        while (end < text.size() && text[end].isSpace() == space)
            ++end;
        const QString run = text.mid(at, end - at).toHtmlEscaped();
        if (!space && end - at > LongWord)
            out += "<span class=\"long\">" + run + "</span>";
        else
            out += run;
        at = end;
    }
    return out;
}

// text as a CSS string: every character but letters, digits and spaces as a
// six-digit escape (the space after it ends the escape and is not part of the
// text), so that no name can end the string or the style element.
QString cssString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const char32_t code : text.toUcs4()) {
        const bool plain =
            code == U' ' || (code < 0x10000 && QChar(char16_t(code)).isLetterOrNumber() &&
                             !QChar::isSurrogate(code));
        if (plain)
            out += QChar(char16_t(code));
        else
            out += QStringLiteral("\\%1 ").arg(uint(code), 6, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

// A value's Latin line, on its own line below the value.
void appendLatin(QString &out, const QString &latin)
{
    if (!latin.isEmpty())
        out += "<div class=\"latin\" lang=\"ru-Latn\">" + escaped(latin) + "</div>";
}

QString cellStart(const char *tag, bool centred, const QString &text)
{
    QString start = u'<' + QString::fromLatin1(tag);
    const bool unbreakable = isUnbreakable(text);
    if (centred || unbreakable) {
        start += " class=\"";
        start += centred ? "centre" : "";
        start += centred && unbreakable ? " " : "";
        start += unbreakable ? "nobreak" : "";
        start += u'"';
    }
    return start + u'>';
}

void appendFields(QString &out, const QList<ExportField> &fields)
{
    out += "<table class=\"fields\">\n<tbody>\n";
    for (const ExportField &field : fields) {
        out += field.disabled ? "<tr class=\"disabled\">" : "<tr>";
        out += "<th scope=\"row\">" + escaped(field.label) + "</th>" +
               cellStart("td", false, field.value) + escaped(field.value);
        if (field.disabled)
            out += QString(field.value.isEmpty() ? "" : " ") + "<span class=\"note\">" +
                   escaped(NotFilledNote) + "</span>";
        appendLatin(out, field.latin);
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
}

// Hands out's text on as UTF-8 once it has grown to a piece, so that the
// text in memory stays bounded however long the lists are.
using Spill = std::function<void(QString &out)>;

void appendTable(QString &out, const ExportTable &table, const Spill &spill)
{
    int totalWidth = 0;
    for (const int width : table.widths)
        totalWidth += width;

    out += "<div class=\"scroll\">\n<table class=\"list\">\n<colgroup>";
    for (const int width : table.widths)
        out += QStringLiteral("<col style=\"width: %1%\">")
                   .arg(totalWidth > 0 ? 100.0 * width / totalWidth : 0.0, 0, 'f', 1);
    out += "</colgroup>\n<thead>\n<tr>";
    for (qsizetype column = 0; column < table.columns.size(); ++column)
        out += cellStart("th", table.centred.value(column), {}) + escaped(table.columns[column]) +
               "</th>";
    out += "</tr>\n</thead>\n<tbody>\n";
    if (table.rowCount() == 0)
        out += QStringLiteral("<tr><td class=\"none\" colspan=\"%1\">%2</td></tr>\n")
                   .arg(table.columns.size())
                   .arg(escaped(NoRowsNote));
    QStringList row, latin;
    for (qsizetype index = 0; index < table.rowCount(); ++index) {
        table.row(index, row, latin);
        out += "<tr>";
        for (qsizetype column = 0; column < row.size(); ++column) {
            out += cellStart("td", table.centred.value(column), row[column]) + escaped(row[column]);
            appendLatin(out, latin.value(column));
            out += "</td>";
        }
        out += "</tr>\n";
        spill(out);
    }
    out += "</tbody>\n</table>\n</div>\n";
}

} // namespace

namespace {

constexpr qsizetype Piece = 32 * 1024; // characters

// The page's head and the opening of its body; extra is added to the style sheet.
void appendHead(QString &out, const QString &title, const QString &footerName,
                const QString &extra = {})
{
    out += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>" + title.toHtmlEscaped() + "</title>\n";
    out += "<style>" + QString::fromUtf8(StyleSheet).arg(cssString(footerName)) + extra +
           "</style>\n</head>\n<body>\n";
}

// A copy's header and pages.
void appendCopy(QString &out, const ExportDocument &document, const Spill &spill)
{
    out += "<header>\n<h1>" + escaped(document.title) + "</h1>\n";
    if (!document.traveller.isEmpty())
        out += "<p class=\"traveller\">" + escaped(document.traveller) + "</p>\n";
    out += "<p class=\"filled\">" + escaped(document.date.label) + ": <strong>" +
           escaped(document.date.value) + "</strong></p>\n";
    if (!document.latinNote.isEmpty())
        out += "<p class=\"latin-note\">" + escaped(document.latinNote) + "</p>\n";
    out += "</header>\n";

    for (const ExportPage &page : document.pages) {
        out += "<section>\n<h2>" + escaped(page.title) + "</h2>\n";
        if (!page.subtitle.isEmpty())
            out += "<p class=\"subtitle\">" + escaped(page.subtitle) + "</p>\n";
        for (const ExportBlock &block : page.blocks) {
            if (block.table) {
                if (!block.caption.isEmpty())
                    out += "<h3>" + escaped(block.caption) + "</h3>\n";
                appendTable(out, *block.table, spill);
                continue;
            }
            out += "<div class=\"block\">\n";
            if (!block.caption.isEmpty())
                out += "<h3>" + escaped(block.caption) + "</h3>\n";
            appendFields(out, block.fields);
            out += "</div>\n";
            spill(out);
        }
        out += "</section>\n";
    }
}

Spill spillTo(const std::function<void(QByteArrayView)> &write)
{
    return [&write](QString &text) {
        if (text.size() >= Piece) {
            write(text.toUtf8());
            text.clear();
        }
    };
}

} // namespace

void writeHtml(const ExportDocument &document, const std::function<void(QByteArrayView)> &write)
{
    const Spill spill = spillTo(write);
    QString out;
    out.reserve(Piece + 4096);
    appendHead(out, copyTitle(document), document.traveller);
    appendCopy(out, document, spill);
    out += "</body>\n</html>\n";
    write(out.toUtf8());
}

void writeHtml(const ExportDocument &first, std::span<const ExportDocument> copies,
               const std::function<void(QByteArrayView)> &write)
{
    // Each copy begins a new printed page, on a page of its own name whose
    // footer names its traveller.
    QString extra = QStringLiteral("div.copy + div.copy { break-before: page; "
                                   "page-break-before: always; }\n");
    QStringList names;
    for (qsizetype i = 0; i < qsizetype(copies.size()); ++i) {
        const ExportDocument &copy = copies[size_t(i)];
        if (!copy.traveller.isEmpty())
            names.append(copy.traveller);
        extra += QStringLiteral("div.copy-%1 { page: copy-%1; }\n"
                                "@page copy-%1 { @bottom-left { content: %2; } }\n")
                     .arg(i + 1)
                     .arg(cssString(copy.traveller));
    }
    const Spill spill = spillTo(write);
    QString out;
    out.reserve(Piece + 4096);
    appendHead(out,
               names.isEmpty() ? first.title
                               : names.join(QStringLiteral(", ")) + QStringLiteral(" — ") +
                                     first.title,
               {}, extra);
    out += "<div class=\"copy\">\n";
    appendCopy(out, first, spill);
    out += "</div>\n";
    for (qsizetype i = 0; i < qsizetype(copies.size()); ++i) {
        out += QStringLiteral("<div class=\"copy copy-%1\">\n").arg(i + 1);
        appendCopy(out, copies[size_t(i)], spill);
        out += "</div>\n";
        spill(out);
    }
    out += "</body>\n</html>\n";
    write(out.toUtf8());
}

QByteArray exportHtml(const ExportDocument &document)
{
    QByteArray bytes;
    writeHtml(document, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

QByteArray exportHtml(const ExportDocument &first, std::span<const ExportDocument> copies)
{
    QByteArray bytes;
    writeHtml(first, copies, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

} // namespace anketer
