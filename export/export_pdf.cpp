#include "export/export_pdf.h"

#include "export/export_document.h"
#include "store/errors.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>

namespace anketer {

namespace {

const QString FontFamily = QStringLiteral("DejaVu Sans");
constexpr qreal BodyPoints = 9.5;
constexpr qreal CellPadding = 2.5; // in pixels at 96 dpi, as the text layout counts them
constexpr qreal RuleWidth = 0.75;
constexpr int Resolution = 300;
const QColor Grey(0x88, 0x88, 0x88);
const QColor DarkGrey(0x44, 0x44, 0x44);
const QColor HeaderBackground(0xe6, 0xe6, 0xe6);
const QColor RuleColour(0x77, 0x77, 0x77);

// Qt's own diagnostics (such as a missing XDG_RUNTIME_DIR on a machine without
// a desktop session) are no output of this tool; only its errors go to
// standard error. Critical and fatal messages still pass.
class QuietQtMessages {
public:
    QuietQtMessages() { s_previous = qInstallMessageHandler(&handle); }
    ~QuietQtMessages() { qInstallMessageHandler(s_previous); }
    QuietQtMessages(const QuietQtMessages &) = delete;
    QuietQtMessages &operator=(const QuietQtMessages &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if ((type == QtCriticalMsg || type == QtFatalMsg) && s_previous != nullptr)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// Fonts need a QGuiApplication; a tool without a display uses the offscreen
// platform. The arguments must outlive the application.
std::unique_ptr<QGuiApplication> guiApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static char name[] = "anketer-cli";
    static char *argv[] = {name, nullptr};
    static int argc = 1;
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Latin and Cyrillic need no shaping; without it no ligatures are formed, so
// that text taken from the PDF ("office") reads as it was written.
QFont baseFont(qreal points, bool bold = false)
{
    QFont font(FontFamily);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QTextCharFormat charFormat(qreal points, bool bold = false, QColor colour = Qt::black,
                           bool italic = false)
{
    QTextCharFormat format;
    format.setFontFamilies({FontFamily});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    format.setForeground(colour);
    return format;
}

QTextBlockFormat blockFormat(qreal topMargin, qreal bottomMargin)
{
    QTextBlockFormat format;
    format.setTopMargin(topMargin);
    format.setBottomMargin(bottomMargin);
    return format;
}

// The ruled cell of a list's table, grey behind the header row.
QTextTableCellFormat listCellFormat(bool header)
{
    QTextTableCellFormat format;
    format.setBorder(RuleWidth);
    format.setBorderBrush(RuleColour);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    if (header)
        format.setBackground(HeaderBackground);
    return format;
}

// A heading and the first line of what it introduces, to be kept on one page.
struct KeepTogether {
    int heading; // document position of the first heading of the run
    int content;
};

// Builds the document paragraph by paragraph at its end. The document starts
// with an empty paragraph and keeps one after each table; those are filled
// rather than followed by another.
class Writer {
public:
    Writer(QTextDocument &document, qreal width) : m_cursor(&document), m_width(width) {}

    int paragraph(const QTextBlockFormat &block, const QTextCharFormat &chars, const QString &text)
    {
        m_cursor.movePosition(QTextCursor::End);
        if (m_cursor.block().length() > 1) {
            m_cursor.insertBlock(block, chars);
        } else {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(chars);
        }
        const int position = m_cursor.block().position();
        m_cursor.insertText(text, chars);
        return position;
    }

    void append(const QString &text, const QTextCharFormat &chars)
    {
        m_cursor.insertText(text, chars);
    }

    QTextTable *table(int rows, int columns, const QTextTableFormat &format)
    {
        m_cursor.movePosition(QTextCursor::End);
        return m_cursor.insertTable(rows, columns, format);
    }

    qreal width() const { return m_width; }
    QPaintDevice *device() const { return m_cursor.document()->documentLayout()->paintDevice(); }

    // A heading run waiting for the content that it must stay with.
    void headingStarts(int position)
    {
        if (m_pendingHeading < 0)
            m_pendingHeading = position;
    }
    void contentStarts(int position)
    {
        if (m_pendingHeading >= 0)
            m_keeps.append({m_pendingHeading, position});
        m_pendingHeading = -1;
    }
    const QList<KeepTogether> &keeps() const { return m_keeps; }

    void listWritten(QTextTable *table) { m_lists.append(table); }
    const QList<QTextTable *> &lists() const { return m_lists; }

private:
    QTextCursor m_cursor;
    qreal m_width;
    int m_pendingHeading = -1;
    QList<KeepTogether> m_keeps;
    QList<QTextTable *> m_lists;
};

// Fills a table's cells in reading order. A new table's cells hold one
// separator each, so the next cell starts right after the text of the one
// just written; the writer keeps that position. Asking the table for a cell,
// or stepping to the next cell, after text went in makes the table count its
// cells again, which over a long list takes time in the square of its rows.
class CellWriter {
public:
    explicit CellWriter(QTextTable &table)
        : m_cursor(table.document()), m_next(table.cellAt(0, 0).firstPosition())
    {
    }

    // The current cell's text, a note after it in grey italics and its Latin
    // line below it; then on to the next cell.
    void cell(const QString &text, const QTextCharFormat &chars,
              Qt::Alignment alignment = Qt::AlignLeft, const QString &latin = QString(),
              const QString &note = QString())
    {
        m_cursor.setPosition(m_next);
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(alignment);
        m_cursor.setBlockFormat(block);
        m_cursor.insertText(text, chars);
        if (!note.isEmpty())
            m_cursor.insertText(text.isEmpty() ? note : u' ' + note,
                                charFormat(BodyPoints, false, Grey, true));
        if (!latin.isEmpty()) {
            m_cursor.insertBlock(block, latinFormat());
            m_cursor.insertText(latin, latinFormat());
        }
        m_next = m_cursor.position() + 1;
    }

    static QTextCharFormat latinFormat() { return charFormat(BodyPoints - 0.5, false, DarkGrey); }

private:
    QTextCursor m_cursor;
    int m_next; // where the next cell's text goes
};

void writeFields(Writer &writer, const QList<ExportField> &fields)
{
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 40),
                                      QTextLength(QTextLength::PercentageLength, 60)});
    format.setBottomMargin(4);
    QTextTable *table = writer.table(int(fields.size()), 2, format);
    writer.contentStarts(table->cellAt(0, 0).firstPosition());
    CellWriter cells(*table);
    for (const ExportField &field : fields) {
        cells.cell(field.label, charFormat(BodyPoints, false, field.disabled ? Grey : DarkGrey));
        cells.cell(field.value, charFormat(BodyPoints, false, field.disabled ? Grey : Qt::black),
                   Qt::AlignLeft, field.latin, field.disabled ? NotFilledNote : QString());
    }
}

// The columns share the width as in the window, but none is made narrower
// than its widest word, which would otherwise be broken in the middle.
QList<QTextLength> listColumnWidths(const Writer &writer, const ExportTable &list)
{
    const qsizetype columns = list.columns.size();
    const qreal scale = writer.device()->logicalDpiX() / 96.0;
    const qreal extra = (2 * CellPadding + 2 * RuleWidth) * scale;
    const QFontMetricsF headerMetrics(baseFont(BodyPoints, true), writer.device());
    const QFontMetricsF bodyMetrics(baseFont(BodyPoints), writer.device());
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const auto widestWord = [&](const QString &text, const QFontMetricsF &metrics) {
        qreal widest = 0;
        for (const QString &word : text.split(blanks, Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        return widest;
    };

    const qreal total = writer.width();
    QList<qreal> need(columns);
    for (qsizetype column = 0; column < columns; ++column) {
        qreal widest = widestWord(list.columns[column], headerMetrics);
        for (const QStringList &row : list.rows)
            widest = std::max(widest, widestWord(row.value(column), bodyMetrics));
        for (const QStringList &row : list.latinRows)
            widest = std::max(widest, widestWord(row.value(column), bodyMetrics));
        need[column] = std::min(std::ceil(widest + extra), total / 2);
    }
    qreal windowTotal = 0;
    for (const int width : list.widths)
        windowTotal += width;

    // Columns that their share would not fit are given what they need; the
    // others share the rest in the window's proportions, until all fit.
    QList<bool> fixed(columns, false);
    QList<qreal> share(columns);
    for (qsizetype round = 0; round <= columns; ++round) {
        qreal fixedWidth = 0, freeWindow = 0;
        for (qsizetype column = 0; column < columns; ++column) {
            if (fixed[column])
                fixedWidth += need[column];
            else
                freeWindow += list.widths.value(column);
        }
        bool settled = true;
        for (qsizetype column = 0; column < columns; ++column) {
            share[column] = fixed[column] ? need[column]
                            : freeWindow > 0
                                ? (total - fixedWidth) * list.widths.value(column) / freeWindow
                                : 0;
            if (!fixed[column] && share[column] < need[column]) {
                fixed[column] = true;
                settled = false;
            }
        }
        if (settled)
            break;
    }
    qreal sum = 0;
    for (const qreal width : share)
        sum += width;
    QList<QTextLength> widths;
    for (qsizetype column = 0; column < columns; ++column) {
        const qreal width = sum > total * 1.001 || sum <= 0
                                ? list.widths.value(column) / std::max(windowTotal, 1.0)
                                : share[column] / total;
        widths.append(QTextLength(QTextLength::PercentageLength, 100 * width));
    }
    return widths;
}

// One table of a list: its header row and rows rows from first, or the note
// of a list without rows.
void writeListPart(Writer &writer, const ExportTable &list, const QTextTableFormat &format,
                   int first, int rows)
{
    const int columns = int(list.columns.size());

    QTextTable *table = writer.table(1 + std::max(rows, 1), columns, format);
    if (first == 0)
        writer.contentStarts(table->cellAt(1, 0).firstPosition());
    writer.listWritten(table);
    const auto alignment = [&](int column) {
        return list.centred.value(column) ? Qt::AlignHCenter : Qt::AlignLeft;
    };
    const QTextTableCellFormat headerCell = listCellFormat(true);
    const QTextTableCellFormat bodyCell = listCellFormat(false);
    // The cells' formats first, while the table holds no text yet: that
    // keeps the table's count of its cells valid.
    for (int column = 0; column < columns; ++column)
        table->cellAt(0, column).setFormat(headerCell);
    if (rows == 0)
        table->mergeCells(1, 0, 1, columns);
    for (int row = 1; row <= std::max(rows, 1); ++row)
        for (int column = 0; column < (rows == 0 ? 1 : columns); ++column)
            table->cellAt(row, column).setFormat(bodyCell);

    CellWriter cells(*table);
    const QTextCharFormat header = charFormat(BodyPoints, true);
    for (int column = 0; column < columns; ++column)
        cells.cell(list.columns[column], header, alignment(column));
    if (rows == 0) {
        cells.cell(NoRowsNote, charFormat(BodyPoints, false, Grey, true));
        return;
    }
    const QTextCharFormat body = charFormat(BodyPoints);
    for (int row = first; row < first + rows; ++row) {
        const QStringList &values = list.rows[row];
        const QStringList latin = list.latinRows.value(row);
        for (int column = 0; column < columns; ++column)
            cells.cell(values.value(column), body, alignment(column), latin.value(column));
    }
}

// The layout of one table takes time in the square of the pages it spans, so
// a long list is written as tables of RowsPerPart rows, one after the other,
// each with its header row, which also comes back on every page the table
// reaches.
constexpr int RowsPerPart = 150;

void writeList(Writer &writer, const ExportTable &list)
{
    const int rows = int(list.rows.size());
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(RuleColour);
    format.setBorder(RuleWidth);
    format.setBorderCollapse(true); // one line between cells, drawn from the cells' borders
    format.setCellSpacing(0);
    format.setCellPadding(CellPadding);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(listColumnWidths(writer, list));
    format.setHeaderRowCount(1); // repeated at the top of every page the table reaches
    format.setBottomMargin(6);

    for (int first = 0; first == 0 || first < rows; first += RowsPerPart) {
        const int count = std::min(rows - first, RowsPerPart);
        QTextTableFormat part = format;
        // The parts follow without a gap, but for the last.
        if (first + count < rows)
            part.setBottomMargin(0);
        writeListPart(writer, list, part, first, count);
    }
}

void fill(Writer &writer, const ExportDocument &document)
{
    writer.paragraph(blockFormat(0, 4), charFormat(15, true), document.title);
    writer.paragraph(blockFormat(0, 10), charFormat(BodyPoints + 0.5),
                     document.date.label + QStringLiteral(": "));
    writer.append(document.date.value, charFormat(BodyPoints + 0.5, true));
    if (!document.latinNote.isEmpty())
        writer.paragraph(blockFormat(0, 10), charFormat(BodyPoints - 0.5, false, DarkGrey),
                         document.latinNote);

    for (const ExportPage &page : document.pages) {
        writer.headingStarts(
            writer.paragraph(blockFormat(14, 2), charFormat(13, true), page.title));
        if (!page.subtitle.isEmpty())
            writer.paragraph(blockFormat(0, 6), charFormat(BodyPoints, false, DarkGrey, true),
                             page.subtitle);
        for (const ExportBlock &block : page.blocks) {
            if (!block.caption.isEmpty())
                writer.headingStarts(writer.paragraph(
                    blockFormat(6, 2), charFormat(BodyPoints + 1, true), block.caption));
            if (block.table)
                writeList(writer, *block.table);
            else
                writeFields(writer, block.fields);
        }
    }
}

// A heading left at the foot of a page, its content on the next, moves to the
// next page too. Runs in document order: moving one heading only shifts what
// follows it.
void keepHeadingsWithContent(QTextDocument &text, const QList<KeepTogether> &keeps)
{
    QAbstractTextDocumentLayout *layout = text.documentLayout();
    const qreal pageHeight = text.pageSize().height();
    const auto pageOf = [&](int position) {
        return int(layout->blockBoundingRect(text.findBlock(position)).top() / pageHeight);
    };
    for (const KeepTogether &keep : keeps) {
        if (pageOf(keep.heading) == pageOf(keep.content))
            continue;
        QTextCursor cursor(text.findBlock(keep.heading));
        QTextBlockFormat format = cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

// Where a list's table breaks to the next page, the layout stretches the last
// row on the page down to the page's foot, without a rule below it. The foot
// of such a page is drawn as the row's real bottom: the stretched part is
// blanked and the rule drawn under the row.
struct TableFoot {
    int page;
    QRectF blank; // from the row's bottom rule to the page's foot
    QLineF rule;
};

QList<TableFoot> tableFeet(QTextDocument &text, const QList<QTextTable *> &lists)
{
    QAbstractTextDocumentLayout *layout = text.documentLayout();
    const qreal pageHeight = text.pageSize().height();
    const qreal scale = layout->paintDevice()->logicalDpiY() / 96.0;
    const qreal rule = RuleWidth * scale;
    const auto pageOf = [&](qreal y) { return int(y / pageHeight); };
    const auto rowTop = [&](QTextTable &table, int row) {
        return layout->blockBoundingRect(table.cellAt(row, 0).firstCursorPosition().block()).top();
    };
    const auto rowTextBottom = [&](QTextTable &table, int row) {
        qreal bottom = 0;
        for (int column = 0; column < table.columns(); ++column) {
            const QTextBlock last = table.cellAt(row, column).lastCursorPosition().block();
            bottom = std::max(bottom, layout->blockBoundingRect(last).bottom());
        }
        return bottom;
    };

    QList<TableFoot> feet;
    for (QTextTable *table : lists) {
        const QRectF frame = layout->frameBoundingRect(table);
        for (int row = 0; row + 1 < table->rows(); ++row) {
            const int page = pageOf(rowTop(*table, row));
            if (pageOf(rowTop(*table, row + 1)) == page)
                continue;
            const qreal y = rowTextBottom(*table, row) + CellPadding * scale + rule / 2;
            const qreal foot = (page + 1) * pageHeight;
            if (y >= foot)
                continue;
            feet.append({page,
                         QRectF(frame.left() - 4 * rule, y + rule / 2, frame.width() + 8 * rule,
                                foot - y + rule * 4),
                         QLineF(frame.left() + rule / 2, y, frame.right() - rule / 2, y)});
        }
    }
    return feet;
}

} // namespace

QByteArray exportPdf(const ExportDocument &document)
{
    const QuietQtMessages quiet;
    const std::unique_ptr<QGuiApplication> application = guiApplication();

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    pdf.setResolution(Resolution);
    pdf.setTitle(document.title);
    pdf.setCreator(QStringLiteral("anketer-cli (Anketer) " ANKETER_VERSION));
    paintExport(document, pdf);
    return buffer.data();
}

void paintExport(const ExportDocument &document, QPagedPaintDevice &device)
{
    // The footer with the page number takes the bottom of each page's
    // printable area; the text is laid out in pages of what remains.
    const int resolution = device.logicalDpiY();
    const QRectF printable = device.pageLayout().paintRectPixels(resolution);
    const qreal footerHeight = 8.0 / 25.4 * resolution; // 8 mm

    QTextDocument text;
    text.documentLayout()->setPaintDevice(&device);
    text.setDocumentMargin(0);
    text.setDefaultFont(baseFont(BodyPoints));
    text.setPageSize(QSizeF(printable.width(), printable.height() - footerHeight));
    text.setUndoRedoEnabled(false);
    Writer writer(text, printable.width());
    {
        // One edit block: the text is laid out once, when it is complete, not
        // again after every cell.
        QTextCursor edit(&text);
        edit.beginEditBlock();
        fill(writer, document);
        edit.endEditBlock();
    }
    keepHeadingsWithContent(text, writer.keeps());
    const QList<TableFoot> feet = tableFeet(text, writer.lists());

    QPainter painter;
    if (!painter.begin(&device))
        throw EWriteError(QStringLiteral("Stream write error"));
    const qreal pageHeight = text.pageSize().height();
    const int pages = text.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage())
            throw EWriteError(QStringLiteral("Stream write error"));
        painter.save();
        painter.translate(0, -page * pageHeight);
        // The layout starts a page's first line exactly at the page's top,
        // which an inclusive clip would also draw, hidden, at the foot of the
        // page before; lines are therefore chosen by a clip a pixel shorter.
        // The rules of a table broken at the page's foot lie on its edge and
        // are painted through a clip that reaches it.
        const qreal top = page * pageHeight;
        painter.setClipRect(QRectF(0, top, printable.width(), pageHeight + RuleWidth * 4));
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, printable.width(), pageHeight - 1);
        context.palette.setColor(QPalette::Text, Qt::black);
        text.documentLayout()->draw(&painter, context);
        for (const TableFoot &foot : feet) {
            if (foot.page != page)
                continue;
            painter.fillRect(foot.blank, Qt::white);
            painter.setPen(QPen(RuleColour, RuleWidth * resolution / 96.0));
            painter.drawLine(foot.rule);
        }
        painter.restore();

        painter.setFont(baseFont(7.5));
        painter.setPen(Grey);
        painter.drawText(QRectF(0, pageHeight, printable.width(), footerHeight),
                         Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages));
    }
    if (!painter.end())
        throw EWriteError(QStringLiteral("Stream write error"));
}

} // namespace anketer
