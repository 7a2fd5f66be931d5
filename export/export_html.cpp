#include "export/export_html.h"

#include "export/export_document.h"

#include <QString>

namespace anketer {

namespace {

// Screen: a centred column. Print: A4 with the page's margins; table rows are
// not split, headings stay with what follows, and the lists' header rows
// repeat on every page.
constexpr char StyleSheet[] = R"(
@page { size: A4; margin: 15mm 15mm 18mm 15mm; }
html { font-family: "DejaVu Sans", "Segoe UI", Arial, sans-serif; font-size: 10pt;
       color: #000; background: #fff; }
body { max-width: 180mm; margin: 0 auto; padding: 8mm 4mm; line-height: 1.3; }
@media print { body { max-width: none; padding: 0; } }
h1 { font-size: 15pt; margin: 0 0 2mm; }
p.filled { margin: 0 0 5mm; }
h2 { font-size: 13pt; margin: 7mm 0 1mm; padding-bottom: 1mm; border-bottom: 1.2pt solid #444; }
p.subtitle { margin: 0 0 3mm; color: #444; font-style: italic; }
h3 { font-size: 10.5pt; margin: 4mm 0 1mm; }
h1, h2, h3, p.subtitle { break-after: avoid; page-break-after: avoid; }
table { width: 100%; border-collapse: collapse; margin: 0 0 3mm; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { vertical-align: top; text-align: left; overflow-wrap: anywhere; }
table.fields th { width: 40%; padding: 0.8mm 3mm 0.8mm 0; font-weight: normal; color: #333; }
table.fields td { padding: 0.8mm 0; border-bottom: 0.5pt solid #ccc; white-space: pre-wrap; }
table.list thead { display: table-header-group; }
table.list th, table.list td { border: 0.5pt solid #777; padding: 0.8mm 1.5mm; }
table.list th { background: #e6e6e6; font-weight: bold; }
table.list td { white-space: pre-wrap; }
.centre { text-align: center; }
tr.disabled th, tr.disabled td { color: #888; }
span.note, td.none { font-style: italic; color: #666; }
.latin { display: block; color: #333; font-size: 9pt; }
p.latin-note { margin: 0 0 5mm; font-size: 9pt; color: #444; }
)";

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// A value's Latin line, on its own line below the value.
void appendLatin(QString &out, const QString &latin)
{
    if (!latin.isEmpty())
        out += "<span class=\"latin\" lang=\"ru-Latn\">" + escaped(latin) + "</span>";
}

void appendFields(QString &out, const QList<ExportField> &fields)
{
    out += "<table class=\"fields\">\n<tbody>\n";
    for (const ExportField &field : fields) {
        out += field.disabled ? "<tr class=\"disabled\">" : "<tr>";
        out += "<th scope=\"row\">" + escaped(field.label) + "</th><td>" + escaped(field.value);
        if (field.disabled)
            out += " <span class=\"note\">" + escaped(NotFilledNote) + "</span>";
        appendLatin(out, field.latin);
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
}

void appendTable(QString &out, const ExportTable &table)
{
    const auto cellStart = [&](const char *tag, qsizetype column) {
        QString start = u'<' + QString::fromLatin1(tag);
        if (table.centred.value(column))
            start += " class=\"centre\"";
        return start + u'>';
    };
    int totalWidth = 0;
    for (const int width : table.widths)
        totalWidth += width;

    out += "<table class=\"list\">\n<colgroup>";
    for (const int width : table.widths)
        out += QStringLiteral("<col style=\"width: %1%\">")
                   .arg(totalWidth > 0 ? 100.0 * width / totalWidth : 0.0, 0, 'f', 1);
    out += "</colgroup>\n<thead>\n<tr>";
    for (qsizetype column = 0; column < table.columns.size(); ++column)
        out += cellStart("th", column) + escaped(table.columns[column]) + "</th>";
    out += "</tr>\n</thead>\n<tbody>\n";
    if (table.rows.isEmpty())
        out += QStringLiteral("<tr><td class=\"none\" colspan=\"%1\">%2</td></tr>\n")
                   .arg(table.columns.size())
                   .arg(escaped(NoRowsNote));
    for (qsizetype index = 0; index < table.rows.size(); ++index) {
        const QStringList &row = table.rows[index];
        const QStringList latin = table.latinRows.value(index);
        out += "<tr>";
        for (qsizetype column = 0; column < row.size(); ++column) {
            out += cellStart("td", column) + escaped(row[column]);
            appendLatin(out, latin.value(column));
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
}

} // namespace

QByteArray exportHtml(const ExportDocument &document)
{
    QString out;
    out += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>" + escaped(document.title) + "</title>\n";
    out += "<style>" + QString::fromUtf8(StyleSheet) + "</style>\n</head>\n<body>\n";

    out += "<header>\n<h1>" + escaped(document.title) + "</h1>\n";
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
            if (!block.caption.isEmpty())
                out += "<h3>" + escaped(block.caption) + "</h3>\n";
            if (block.table)
                appendTable(out, *block.table);
            else
                appendFields(out, block.fields);
        }
        out += "</section>\n";
    }
    out += "</body>\n</html>\n";
    return out.toUtf8();
}

} // namespace anketer
