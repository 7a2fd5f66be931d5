#include "export/paginator.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace anketer {

namespace {

const QString FontFamily = QStringLiteral("DejaVu Sans");
constexpr qreal BodyPoints = 9.5;
// Lengths in pixels at 96 dpi, as a text layout counts them.
constexpr qreal Pixel = Paginator::Units / 96;
// A list cell's text keeps as far from the rules as in the HTML copy.
constexpr qreal CellPadding = 0.8 / 25.4 * Paginator::Units; // 0.8 mm above and below
constexpr qreal CellIndent = 1.5 / 25.4 * Paginator::Units;  // 1.5 mm left and right
constexpr qreal FieldPadding = 2 * Pixel;
constexpr qreal Rule = 0.75 * Pixel;
constexpr qreal FooterHeight = 8 / 25.4 * Paginator::Units; // 8 mm
const QColor Grey(0x88, 0x88, 0x88);
const QColor DarkGrey(0x44, 0x44, 0x44);
const QColor HeaderBackground(0xe6, 0xe6, 0xe6);
const QColor RuleColour(0x77, 0x77, 0x77);

// A font and colour of the copy, sized in Units so that it scales with the
// painter. Latin and Cyrillic need no shaping; without it no ligatures are
// formed, so that text taken from the PDF ("office") reads as it was written.
struct Style {
    Style(qreal points, bool bold = false, QColor colour = Qt::black, bool italic = false)
        : font(makeFont(points, bold, italic)), colour(colour), metrics(font)
    {
    }

    static QFont makeFont(qreal points, bool bold, bool italic)
    {
        QFont font(FontFamily);
        font.setPixelSize(int(std::lround(points * Paginator::Units / 72)));
        font.setBold(bold);
        font.setItalic(italic);
        font.setStyleStrategy(QFont::PreferNoShaping);
        return font;
    }

    QFont font;
    QColor colour;
    QFontMetricsF metrics;
    // The font's glyphs, made when a row is first drawn from glyph runs.
    mutable std::optional<QRawFont> raw;
    const QRawFont &rawFont() const
    {
        if (!raw)
            raw = QRawFont::fromFont(font);
        return *raw;
    }
};

// The part of a block shown on a page, where the block is taller than a
// page: the lines that begin from top and before bottom.
struct Band {
    qreal top;
    qreal bottom;
    bool holds(qreal y) const { return y >= top && y < bottom; }
};

// Lays text out within width from (x, y), followed by tail in its own style,
// wrapping at word boundaries (or inside a word too long for a line); paints
// it when painter is given, only the lines that begin in band when one is
// given. known is the text's advance in style where it was measured before,
// negative where not. Returns its height.
qreal paragraph(QPainter *painter, qreal x, qreal y, qreal width, const QString &text,
                const Style &style, Qt::Alignment alignment = Qt::AlignLeft,
                const QString &tail = QString(), const Style *tailStyle = nullptr,
                const Band *band = nullptr, qreal known = -1)
{
    if (tail.isEmpty()) {
        // Most texts fit on one line, which needs no layout of its own.
        const qreal advance = known >= 0 ? known : style.metrics.horizontalAdvance(text);
        if (advance <= width) {
            if (painter != nullptr && !text.isEmpty() && (band == nullptr || band->holds(y))) {
                painter->setFont(style.font);
                painter->setPen(style.colour);
                const qreal left =
                    alignment.testFlag(Qt::AlignHCenter) ? x + (width - advance) / 2 : x;
                painter->drawText(QPointF(left, y + style.metrics.ascent()), text);
            }
            return style.metrics.height();
        }
    }
    QTextLayout layout(text + tail, style.font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    if (!tail.isEmpty() && tailStyle != nullptr) {
        QTextCharFormat format;
        format.setFont(tailStyle->font);
        format.setForeground(tailStyle->colour);
        layout.setFormats({{int(text.size()), int(tail.size()), format}});
    }
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter != nullptr) {
        painter->setPen(style.colour);
        if (band == nullptr) {
            layout.draw(painter, QPointF(x, y));
        } else {
            for (int index = 0; index < layout.lineCount(); ++index) {
                const QTextLine line = layout.lineAt(index);
                if (band->holds(y + line.y()))
                    line.draw(painter, QPointF(x, y));
            }
        }
    }
    return std::max(height, style.metrics.height());
}

} // namespace

struct Paginator::Styles {
    Style title{15, true};
    Style date{BodyPoints + 0.5};
    Style dateValue{BodyPoints + 0.5, true};
    Style note{BodyPoints - 0.5, false, DarkGrey};
    Style pageTitle{13, true};
    Style subtitle{BodyPoints, false, DarkGrey, true};
    Style caption{BodyPoints + 1, true};
    Style label{BodyPoints, false, DarkGrey};
    Style value{BodyPoints};
    Style off{BodyPoints, false, Grey};
    Style offNote{BodyPoints, false, Grey, true};
    Style latin{BodyPoints - 0.5, false, DarkGrey};
    Style header{BodyPoints, true};
    Style footer{7.5, false, Grey};
};

// The glyphs of texts in one style placed one after another: the cells of a
// run of list rows drawn as one glyph run rather than one text each, since a
// PDF writer spends its time on each text's state and on each glyph's
// position. A glyph's place across is a whole Unit (a fiftieth of a
// millimetre), which a PDF writes in fewer digits; its baseline is kept as
// laid out, since text taken from a PDF is put in lines by the baselines.
struct Paginator::GlyphLine {
    QList<quint32> glyphs;
    QList<QPointF> positions;

    // Adds text at (x, baseline) within width, centred or not; false (and
    // nothing added) where the font has no glyph for one of its characters
    // (another font would have to stand in) or it does not fit on one line.
    bool add(const QRawFont &font, const QString &text, qreal x, qreal baseline, qreal width,
             bool centred)
    {
        const QList<quint32> indexes = font.glyphIndexesForString(text);
        if (indexes.contains(0u))
            return false;
        const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
        qreal total = 0;
        for (const QPointF &advance : advances)
            total += advance.x();
        if (total > width)
            return false;
        qreal at = centred ? x + (width - total) / 2 : x;
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            glyphs.append(indexes[i]);
            positions.append(QPointF(std::round(at), baseline));
            at += advances[i].x();
        }
        return true;
    }

    void truncate(qsizetype size)
    {
        glyphs.resize(size);
        positions.resize(size);
    }

    void draw(QPainter &painter, const QRawFont &font, const QColor &colour)
    {
        if (glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.setPen(colour);
        painter.drawGlyphRun(QPointF(0, 0), run);
        truncate(0);
    }
};

// One block of the copy on its page. A block taller than a page is placed in
// parts, each showing height from offset of the whole.
struct Paginator::Item {
    enum Kind : std::uint8_t {
        Title,
        Traveller,
        Date,
        Note,
        PageTitle,
        Subtitle,
        Caption,
        Field,
        Header,
        Row,
        NoRows
    };
    Kind kind = Title;
    bool part = false;
    int page = -1;  // of the document
    int block = -1; // of the page
    int index = -1; // the field or the list's row
    int list = -1;  // its layout in m_lists
    qreal top = 0;
    qreal height = 0;
    qreal offset = 0;
    qreal whole = 0; // the height of the whole block, measured once
};

// A list's column boundaries, from the left edge to the right.
struct Paginator::ListLayout {
    std::vector<qreal> edges;
    // Each cell's advance on one line, measured once for the columns' widths
    // and used again to lay the row out and to draw it: per row and column,
    // the value's and the Latin line's.
    std::vector<float> advances;
    qsizetype columns = 0;
    qreal advance(int row, qsizetype column, bool latin) const
    {
        return advances[std::size_t(((row * columns) + column) * 2 + (latin ? 1 : 0))];
    }
};

struct Paginator::Pending {
    Item item;
    qreal topMargin;
    qreal bottomMargin;
};

namespace {

// Advances of texts in one font, measured once for texts that come again
// (dates, counts, "Нет", a surname): most of a long list's cells repeat.
// Bounded: a list of unique texts costs a look-up each, not their memory.
class AdvanceCache {
public:
    explicit AdvanceCache(const QFontMetricsF &metrics) : m_metrics(metrics) {}
    qreal operator()(const QString &text)
    {
        if (const auto found = m_known.constFind(text); found != m_known.cend())
            return *found;
        if (m_known.size() >= Bound)
            m_known.clear();
        const qreal advance = m_metrics.horizontalAdvance(text);
        m_known.insert(text, advance);
        return advance;
    }

private:
    static constexpr qsizetype Bound = 4096;
    const QFontMetricsF &m_metrics;
    QHash<QString, qreal> m_known;
};

// The widest word of text, whose advance is advance: lines break at spaces
// other than the no-break space, and a date or a number not at all.
qreal widestWord(const QString &text, qreal advance, AdvanceCache &words)
{
    if (isUnbreakable(text))
        return advance;
    qreal widest = 0;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && (!text[at].isSpace() || text[at] == QChar(0x00A0)))
            continue;
        if (at > start) {
            if (start == 0 && at == text.size())
                return advance; // one word
            widest = std::max(widest, words(text.mid(start, at - start)));
        }
        start = at + 1;
    }
    return widest;
}

// The columns share the width as in the window, but none is made narrower
// than its widest word, which would otherwise be broken in the middle.
// Returns each column's share of total, given the widest word of each column
// (header and rows).
QList<qreal> listColumnShares(const ExportTable &list, qreal total, const QList<qreal> &widest)
{
    const qsizetype columns = list.columns.size();
    const qreal extra = 2 * CellIndent + 2 * Rule;
    QList<qreal> need(columns);
    for (qsizetype column = 0; column < columns; ++column)
        need[column] = std::min(std::ceil(widest[column] + extra), total / 2);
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
    QList<qreal> shares;
    for (qsizetype column = 0; column < columns; ++column)
        shares.append(
            sum > total * 1.001 || sum <= 0
                ? (windowTotal > 0 ? list.widths.value(column) / windowTotal : 1.0 / qreal(columns))
                : share[column] / total);
    return shares;
}

} // namespace

// The widest word of each column of the list being measured, and each cell's
// advance (see ListLayout), as far as its rows have been measured. Words and
// whole cells share one cache per font.
struct Paginator::ColumnMeasure {
    ColumnMeasure(const ExportTable &list, const Styles &styles);
    void measure(const ExportTable &list, qsizetype from, qsizetype to);

    QList<qreal> widest;
    std::vector<float> advances;
    AdvanceCache bodyTexts, latinTexts;
    QStringList cells, latins;
};

QSizeF printableUnits(const QPageLayout &layout)
{
    return layout.paintRect(QPageLayout::Inch).size() * Paginator::Units;
}

Paginator::Paginator(ExportDocument document, QSizeF printable)
    : m_document(std::move(document)), m_printable(printable),
      m_bodyHeight(printable.height() - FooterHeight), m_styles(std::make_unique<Styles>())
{
}

Paginator::~Paginator() = default;

Paginator::Item Paginator::item(int kind, int page, int block, int index, int list) const
{
    Item item;
    item.kind = Item::Kind(kind);
    item.page = page;
    item.block = block;
    item.index = index;
    item.list = list;
    item.height = render(nullptr, item);
    item.whole = item.height;
    return item;
}

bool Paginator::atPageTop() const
{
    return m_items.size() == m_pageStarts.back() + m_repeat.size();
}

void Paginator::newPage() const
{
    m_pageStarts.push_back(m_items.size());
    m_y = 0;
    m_margin = 0;
    for (Item header : m_repeat) {
        header.top = 0;
        m_items.push_back(header);
        m_y = header.height;
    }
}

// Places item below what was placed before it, on the next page when it does
// not fit on this one, in parts when it does not fit on a page.
void Paginator::place(Item item, qreal topMargin, qreal bottomMargin, bool keepWithPrevious) const
{
    qreal gap = atPageTop() ? 0 : m_afterTable ? m_margin : std::max(m_margin, topMargin);
    m_afterTable = false;
    // What follows headings and is taller than any page goes on from below
    // them, rather than leave them at the foot of this page.
    qreal repeated = 0;
    for (const Item &header : m_repeat)
        repeated += header.height;
    const bool splitHere = keepWithPrevious && item.height > m_bodyHeight - repeated;
    if (!atPageTop() && !splitHere && m_y + gap + item.height > m_bodyHeight) {
        newPage();
        gap = 0;
    }
    const qreal whole = item.height;
    qreal done = 0;
    while (m_y + gap + whole - done > m_bodyHeight && m_bodyHeight - m_y - gap > Pixel) {
        Item part = item;
        part.part = true;
        part.offset = done;
        part.top = m_y + gap;
        part.height = m_bodyHeight - m_y - gap;
        done += part.height;
        m_items.push_back(part);
        newPage();
        gap = 0;
    }
    item.part = done > 0;
    item.offset = done;
    item.top = m_y + gap;
    item.height = whole - done;
    m_items.push_back(item);
    m_y = item.top + item.height;
    m_margin = bottomMargin;
}

void Paginator::heading(Item item, qreal topMargin, qreal bottomMargin) const
{
    m_headings.push_back({item, topMargin, bottomMargin});
}

// The first content after headings: the headings move to the next page with
// it rather than stay alone at the foot of this one. alsoNeeded is what must
// follow first on the same page (the first row under a list's header, which
// leads like a heading: firstLeads). Where that is taller than a page, the
// headings (and a list's header) stay with the start of what follows them,
// which goes on over the next pages.
void Paginator::content(Item first, qreal topMargin, qreal bottomMargin, qreal alsoNeeded,
                        bool firstLeads) const
{
    const bool headed = !m_headings.empty();
    if (!atPageTop()) {
        qreal total = 0, margin = m_margin, leading = -1;
        bool afterTable = m_afterTable;
        const auto add = [&](qreal top, qreal height, qreal bottom) {
            const qreal gap = afterTable ? margin : std::max(margin, top);
            if (leading < 0)
                leading = gap;
            total += gap + height;
            margin = bottom;
            afterTable = false;
        };
        for (const Pending &pending : m_headings)
            add(pending.topMargin, pending.item.height, pending.bottomMargin);
        add(topMargin, 0, bottomMargin);
        const qreal beforeFirst = total; // the headings and the gap below them
        total += first.height + alsoNeeded;
        qreal need = total;
        if (total - leading > m_bodyHeight) {
            // A line of a list's row or of a field, with its padding.
            const qreal start = m_styles->value.metrics.height() + 2 * CellPadding + Rule;
            if (!headed && !firstLeads)
                need = 0; // nothing that must not stand alone
            else if (first.height > m_bodyHeight)
                need = beforeFirst + start;
            else
                need = beforeFirst + first.height + (firstLeads ? std::min(alsoNeeded, start) : 0);
        }
        if (m_y + need > m_bodyHeight)
            newPage();
    }
    for (const Pending &pending : m_headings)
        place(pending.item, pending.topMargin, pending.bottomMargin);
    m_headings.clear();
    place(first, topMargin, bottomMargin, headed);
}

Paginator::ColumnMeasure::ColumnMeasure(const ExportTable &list, const Styles &styles)
    : widest(list.columns.size()), bodyTexts(styles.value.metrics), latinTexts(styles.latin.metrics)
{
    const qsizetype columns = list.columns.size();
    AdvanceCache headerTexts(styles.header.metrics);
    for (qsizetype column = 0; column < columns; ++column)
        widest[column] =
            widestWord(list.columns[column],
                       styles.header.metrics.horizontalAdvance(list.columns[column]), headerTexts);
    advances.resize(std::size_t(list.rowCount() * columns * 2));
}

// Measures the rows from from up to to of list.
void Paginator::ColumnMeasure::measure(const ExportTable &list, qsizetype from, qsizetype to)
{
    const qsizetype columns = list.columns.size();
    std::size_t at = std::size_t(from * columns * 2);
    for (qsizetype row = from; row < to; ++row) {
        list.row(row, cells, latins);
        for (qsizetype column = 0; column < columns; ++column) {
            for (const bool isLatin : {false, true}) {
                const QString text = isLatin ? latins.value(column) : cells.value(column);
                AdvanceCache &texts = isLatin ? latinTexts : bodyTexts;
                const qreal advance = text.isEmpty() ? 0 : texts(text);
                advances[at++] = float(advance);
                // No word of a text is wider than the text: only a text wider
                // than the widest word so far is looked at word by word.
                if (advance > widest[column])
                    widest[column] = std::max(widest[column], widestWord(text, advance, texts));
            }
        }
    }
}

// Measures the next rows of a list from row from, a step's worth; the list
// starts once all are measured.
void Paginator::measureList(int page, int block, int from) const
{
    const ExportTable &list = *m_document.pages[page].blocks[block].table;
    if (!m_measure)
        m_measure = std::make_unique<ColumnMeasure>(list, *m_styles);
    const qsizetype to =
        std::min<qsizetype>(list.rowCount(), qsizetype(from) + RowsMeasuredPerStep);
    m_measure->measure(list, from, to);
    if (to < list.rowCount()) {
        m_at.row = int(to);
        return;
    }
    startList(page, block);
    m_at = {Cursor::ListRows, page, block, 1};
}

// Sets a list's columns, as its rows were measured, and places its header
// row with the first row.
void Paginator::startList(int page, int block) const
{
    const ExportTable &list = *m_document.pages[page].blocks[block].table;
    ListLayout layout;
    layout.columns = list.columns.size();
    const QList<qreal> shares = listColumnShares(list, m_printable.width(), m_measure->widest);
    layout.advances = std::move(m_measure->advances);
    m_measure.reset();
    const qreal width = m_printable.width() - Rule;
    qreal x = Rule / 2;
    layout.edges.push_back(x);
    for (const qreal share : shares) {
        x += share * width;
        layout.edges.push_back(x);
    }
    const int index = int(m_lists.size());
    m_lists.push_back(std::move(layout));

    const Item header = item(Item::Header, page, block, -1, index);
    const int rows = int(list.rowCount());
    const Item first = item(rows == 0 ? Item::NoRows : Item::Row, page, block, 0, index);
    content(header, 0, 0, first.height, true);
    m_repeat = {header};
    place(first, 0, 0, true);
}

void Paginator::endList() const
{
    m_repeat.clear();
    m_margin = 6 * Pixel;
    m_afterTable = true;
}

// Places a block of fields, which goes to the next page whole when it fits on one.
void Paginator::layOutFields(int page, int block) const
{
    const ExportBlock &source = m_document.pages[page].blocks[block];
    std::vector<Item> rows;
    qreal rest = 0;
    for (int field = 0; field < int(source.fields.size()); ++field) {
        rows.push_back(item(Item::Field, page, block, field));
        if (field > 0)
            rest += rows.back().height;
    }
    for (std::size_t field = 0; field < rows.size(); ++field) {
        if (field == 0)
            content(rows[field], 0, 0, rest);
        else
            place(rows[field], 0, 0);
    }
    if (!source.fields.isEmpty()) {
        m_margin = 4 * Pixel;
        m_afterTable = true;
    }
}

// One step of the layout: the copy's top, a page's headings, a block of
// fields, a list's start or one of its rows, or the end. Steps taken one
// after another in any number of calls lay the copy out exactly as one pass.
void Paginator::step() const
{
    Cursor &at = m_at;
    switch (at.stage) {
    case Cursor::Top:
        m_pageStarts.push_back(0);
        place(item(Item::Title), 0, 4 * Pixel);
        if (!m_document.traveller.isEmpty())
            place(item(Item::Traveller), 0, 4 * Pixel);
        place(item(Item::Date), 0, 10 * Pixel);
        if (!m_document.latinNote.isEmpty())
            place(item(Item::Note), 0, 10 * Pixel);
        at = {Cursor::PageStart, 0, 0, 0};
        return;
    case Cursor::PageStart:
        if (at.page >= int(m_document.pages.size())) {
            for (const Pending &pending : m_headings)
                place(pending.item, pending.topMargin, pending.bottomMargin);
            m_headings.clear();
            at.stage = Cursor::Done;
            return;
        }
        heading(item(Item::PageTitle, at.page), 14 * Pixel, 2 * Pixel);
        if (!m_document.pages[at.page].subtitle.isEmpty())
            heading(item(Item::Subtitle, at.page), 0, 6 * Pixel);
        at = {Cursor::BlockStart, at.page, 0, 0};
        return;
    case Cursor::BlockStart: {
        const ExportPage &page = m_document.pages[at.page];
        if (at.block >= int(page.blocks.size())) {
            at = {Cursor::PageStart, at.page + 1, 0, 0};
            return;
        }
        const ExportBlock &block = page.blocks[at.block];
        if (!block.caption.isEmpty())
            heading(item(Item::Caption, at.page, at.block), 6 * Pixel, 2 * Pixel);
        if (block.table) {
            at = {Cursor::ListMeasure, at.page, at.block, 0};
            measureList(at.page, at.block, 0);
        } else {
            layOutFields(at.page, at.block);
            ++at.block;
        }
        return;
    }
    case Cursor::ListMeasure:
        measureList(at.page, at.block, at.row);
        return;
    case Cursor::ListRows: {
        const ExportTable &list = *m_document.pages[at.page].blocks[at.block].table;
        if (at.row >= int(list.rowCount())) {
            endList();
            at = {Cursor::BlockStart, at.page, at.block + 1, 0};
            return;
        }
        place(item(Item::Row, at.page, at.block, at.row, int(m_lists.size()) - 1), 0, 0);
        ++at.row;
        return;
    }
    case Cursor::Done:
        return;
    }
}

bool Paginator::counted() const
{
    return m_at.stage == Cursor::Done;
}

int Paginator::pagesLaidOut() const
{
    if (m_pageStarts.empty())
        return 0;
    return counted() ? int(m_pageStarts.size()) : int(m_pageStarts.size()) - 1;
}

bool Paginator::hasPage(int page) const
{
    // A page is whole once the next one has begun or the copy has ended.
    while (!counted() && pagesLaidOut() <= page)
        step();
    return page >= 0 && page < pagesLaidOut();
}

int Paginator::pageCount() const
{
    while (!counted())
        step();
    return int(m_pageStarts.size());
}

bool Paginator::layOutMore(int steps) const
{
    for (int done = 0; done < steps && !counted(); ++done)
        step();
    return counted();
}

// Measures item, and paints it from (0, 0) when painter is given; returns its
// whole height.
qreal Paginator::render(QPainter *painter, const Item &item, Rules rules) const
{
    const Styles &styles = *m_styles;
    const qreal width = m_printable.width();
    const Band part{item.offset, item.offset + item.height};
    const Band *band = item.part ? &part : nullptr;
    switch (item.kind) {
    case Item::Title:
        return paragraph(painter, 0, 0, width, m_document.title, styles.title);
    case Item::Traveller:
        return paragraph(painter, 0, 0, width, m_document.traveller, styles.pageTitle);
    case Item::Date:
        return paragraph(painter, 0, 0, width, m_document.date.label + QStringLiteral(": "),
                         styles.date, Qt::AlignLeft, m_document.date.value, &styles.dateValue);
    case Item::Note:
        return paragraph(painter, 0, 0, width, m_document.latinNote, styles.note);
    case Item::PageTitle:
        return paragraph(painter, 0, 0, width, m_document.pages[item.page].title, styles.pageTitle);
    case Item::Subtitle:
        return paragraph(painter, 0, 0, width, m_document.pages[item.page].subtitle,
                         styles.subtitle);
    case Item::Caption:
        return paragraph(painter, 0, 0, width,
                         m_document.pages[item.page].blocks[item.block].caption, styles.caption);
    case Item::Field: {
        const ExportField &field =
            m_document.pages[item.page].blocks[item.block].fields[item.index];
        // A label keeps a little more room from its value than the padding.
        const qreal labelWidth = 0.4 * width;
        const qreal label = paragraph(
            painter, FieldPadding, FieldPadding, labelWidth - 4 * FieldPadding, field.label,
            field.disabled ? styles.off : styles.label, Qt::AlignLeft, {}, nullptr, band);
        const qreal x = labelWidth + FieldPadding;
        const qreal valueWidth = width - labelWidth - 2 * FieldPadding;
        QString note;
        if (field.disabled)
            note = field.value.isEmpty() ? NotFilledNote : u' ' + NotFilledNote;
        qreal value = paragraph(painter, x, FieldPadding, valueWidth, field.value,
                                field.disabled ? styles.off : styles.value, Qt::AlignLeft, note,
                                &styles.offNote, band);
        if (!field.latin.isEmpty())
            value += paragraph(painter, x, FieldPadding + value, valueWidth, field.latin,
                               styles.latin, Qt::AlignLeft, {}, nullptr, band);
        return std::max(label, value) + 2 * FieldPadding;
    }
    case Item::Header:
    case Item::Row:
    case Item::NoRows: {
        const ExportTable &list = *m_document.pages[item.page].blocks[item.block].table;
        const ListLayout &layout = m_lists[std::size_t(item.list)];
        const std::vector<qreal> &edges = layout.edges;
        const qsizetype columns = list.columns.size();
        const qreal top = Rule / 2 + CellPadding;
        const bool row = item.kind == Item::Row;
        const auto cellText = [&](qsizetype first, qsizetype last, const QString &text,
                                  const Style &style, Qt::Alignment alignment,
                                  const QString &latin) {
            const qreal x = edges[std::size_t(first)] + Rule / 2 + CellIndent;
            const qreal cellWidth =
                edges[std::size_t(last) + 1] - edges[std::size_t(first)] - Rule - 2 * CellIndent;
            qreal height =
                paragraph(painter, x, top, cellWidth, text, style, alignment, {}, nullptr, band,
                          row ? layout.advance(item.index, first, false) : -1);
            if (!latin.isEmpty())
                height += paragraph(painter, x, top + height, cellWidth, latin, styles.latin,
                                    alignment, {}, nullptr, band,
                                    row ? layout.advance(item.index, first, true) : -1);
            return height;
        };
        const auto alignment = [&](qsizetype column) {
            return list.centred.value(column) ? Qt::AlignHCenter : Qt::AlignLeft;
        };
        // The rules and the header's background go under the text, so the
        // height comes first.
        const auto cells = [&](QPainter *on) {
            QPainter *const saved = painter;
            painter = on;
            qreal content = 0;
            if (item.kind == Item::NoRows) {
                content = cellText(0, columns - 1, NoRowsNote, styles.offNote, Qt::AlignLeft, {});
            } else {
                QStringList rowCells, latin;
                if (item.kind == Item::Row)
                    list.row(item.index, rowCells, latin);
                const QStringList &texts = item.kind == Item::Row ? rowCells : list.columns;
                for (qsizetype column = 0; column < columns; ++column)
                    content = std::max(
                        content, cellText(column, column, texts.value(column),
                                          item.kind == Item::Header ? styles.header : styles.value,
                                          alignment(column), latin.value(column)));
            }
            painter = saved;
            return content + 2 * CellPadding + Rule;
        };
        QPainter *const target = painter;
        // Painted, the row's height is the one measured when it was laid out.
        const qreal height = target != nullptr && item.whole > 0 ? item.whole : cells(nullptr);
        if (target == nullptr)
            return height;
        const qreal left = edges.front(), right = edges.back();
        if (item.kind == Item::Header)
            target->fillRect(QRectF(left, 0, right - left, height), HeaderBackground);
        target->setPen(QPen(RuleColour, Rule));
        if (item.kind == Item::Header)
            target->drawLine(QLineF(left, 0, right, 0));
        target->drawLine(QLineF(left, height, right, height));
        if (item.kind == Item::NoRows) {
            target->drawLine(QLineF(left, 0, left, height));
            target->drawLine(QLineF(right, 0, right, height));
        } else if (rules == Rules::All) {
            for (const qreal x : edges)
                target->drawLine(QLineF(x, 0, x, height));
        }
        cells(target);
        return height;
    }
    }
    return 0;
}

// Adds the glyphs of a list row's cells that fit on one line, placed at the
// row's place on its page, to values and latin; paints the others (a text
// that wraps, a character the font lacks) at once as paragraphs, with base as
// the page's transform.
void Paginator::rowTexts(QPainter &painter, const QTransform &base, const Item &item,
                         GlyphLine &values, GlyphLine &latin) const
{
    const ExportTable &list = *m_document.pages[item.page].blocks[item.block].table;
    const ListLayout &layout = m_lists[std::size_t(item.list)];
    const Style &value = m_styles->value;
    const Style &latinStyle = m_styles->latin;
    const QRawFont &valueFont = value.rawFont();
    const QRawFont &latinFont = latinStyle.rawFont();
    const bool runs = valueFont.isValid() && latinFont.isValid();
    QStringList cells, latins;
    list.row(item.index, cells, latins);
    const qreal top = item.top + Rule / 2 + CellPadding;
    const qreal valueBaseline = top + value.metrics.ascent();
    const qreal latinBaseline = top + value.metrics.height() + latinStyle.metrics.ascent();
    bool translated = false;
    for (qsizetype column = 0; column < list.columns.size(); ++column) {
        const qreal x = layout.edges[std::size_t(column)] + Rule / 2 + CellIndent;
        const qreal width = layout.edges[std::size_t(column) + 1] -
                            layout.edges[std::size_t(column)] - Rule - 2 * CellIndent;
        const bool centred = list.centred.value(column);
        const QString text = cells.value(column), latinText = latins.value(column);
        const qreal advance = layout.advance(item.index, column, false);
        const qreal latinAdvance = layout.advance(item.index, column, true);
        const qsizetype valuesBefore = values.glyphs.size();
        if (runs && advance <= width &&
            values.add(valueFont, text, x, valueBaseline, width, centred) &&
            (latinText.isEmpty() ||
             (latinAdvance <= width &&
              latin.add(latinFont, latinText, x, latinBaseline, width, centred))))
            continue;
        values.truncate(valuesBefore);
        // As a row is painted cell by cell (render), from the row's top.
        if (!translated) {
            painter.setTransform(base);
            painter.translate(0, item.top);
            translated = true;
        }
        const Qt::Alignment alignment = centred ? Qt::AlignHCenter : Qt::AlignLeft;
        const qreal height = paragraph(&painter, x, Rule / 2 + CellPadding, width, text, value,
                                       alignment, {}, nullptr, nullptr, advance);
        if (!latinText.isEmpty())
            paragraph(&painter, x, Rule / 2 + CellPadding + height, width, latinText, latinStyle,
                      alignment, {}, nullptr, nullptr, latinAdvance);
    }
}

QString Paginator::pageText(int page) const
{
    if (!hasPage(page))
        return {};
    const std::size_t first = m_pageStarts[std::size_t(page)];
    const std::size_t end = std::size_t(page) + 1 < m_pageStarts.size()
                                ? m_pageStarts[std::size_t(page) + 1]
                                : m_items.size();
    QStringList lines;
    for (std::size_t index = first; index < end; ++index) {
        const Item &item = m_items[index];
        switch (item.kind) {
        case Item::Title:
            lines.append(m_document.title);
            break;
        case Item::Traveller:
            lines.append(m_document.traveller);
            break;
        case Item::Date:
            lines.append(m_document.date.label + QStringLiteral(": ") + m_document.date.value);
            break;
        case Item::Note:
            lines.append(m_document.latinNote);
            break;
        case Item::PageTitle:
            lines.append(m_document.pages[item.page].title);
            break;
        case Item::Subtitle:
            lines.append(m_document.pages[item.page].subtitle);
            break;
        case Item::Caption:
            lines.append(m_document.pages[item.page].blocks[item.block].caption);
            break;
        case Item::Field: {
            const ExportField &field =
                m_document.pages[item.page].blocks[item.block].fields[item.index];
            QString value = field.value;
            if (field.disabled)
                value = value.isEmpty() ? NotFilledNote : value + u' ' + NotFilledNote;
            lines.append(field.label + QStringLiteral(": ") + value);
            break;
        }
        case Item::Header:
            break; // each row says its columns
        case Item::Row: {
            const ExportTable &list = *m_document.pages[item.page].blocks[item.block].table;
            QStringList cells, latin;
            list.row(item.index, cells, latin);
            QStringList said;
            for (qsizetype column = 0; column < list.columns.size(); ++column)
                said.append(list.columns[column] + QStringLiteral(": ") + cells.value(column));
            lines.append(said.join(QStringLiteral(", ")));
            break;
        }
        case Item::NoRows:
            lines.append(NoRowsNote);
            break;
        }
    }
    lines.removeAll(QString());
    return lines.join(u'\n');
}

void Paginator::paint(QPainter &painter, int page) const
{
    if (!hasPage(page))
        return;
    const std::size_t first = m_pageStarts[std::size_t(page)];
    const std::size_t end = std::size_t(page) + 1 < m_pageStarts.size()
                                ? m_pageStarts[std::size_t(page) + 1]
                                : m_items.size();
    const QTransform base = painter.transform();
    // A run of a list's whole rows (and its header) on the page has its rules
    // drawn at once, the column rules from the run's top to its foot; each
    // row's texts are two glyph runs where they fit on their lines.
    const auto inRun = [&](const Item &item) {
        return !item.part && (item.kind == Item::Header || item.kind == Item::Row);
    };
    QList<QLineF> rules;
    GlyphLine values, latin;
    const auto endRun = [&](std::size_t from, std::size_t to) {
        const Item &top = m_items[from];
        const Item &foot = m_items[to - 1];
        painter.setTransform(base);
        for (const qreal x : m_lists[std::size_t(top.list)].edges)
            rules.append(QLineF(x, top.top, x, foot.top + foot.height));
        painter.setPen(QPen(RuleColour, Rule));
        painter.drawLines(rules);
        rules.clear();
        values.draw(painter, m_styles->value.rawFont(), m_styles->value.colour);
        latin.draw(painter, m_styles->latin.rawFont(), m_styles->latin.colour);
    };
    std::size_t run = end;
    for (std::size_t index = first; index < end; ++index) {
        const Item &item = m_items[index];
        if (run != end && !(inRun(item) && item.list == m_items[run].list)) {
            endRun(run, index);
            run = end;
        }
        if (run == end && inRun(item))
            run = index;
        // A part of a block taller than a page shows the lines that begin
        // within it, the last of them whole, and the rules beside them.
        if (item.part) {
            painter.save();
            painter.translate(0, item.top - item.offset);
            painter.setClipRect(QRectF(-4 * Rule, item.offset, m_printable.width() + 8 * Rule,
                                       item.height + m_styles->title.metrics.height()),
                                Qt::IntersectClip);
            render(&painter, item);
            painter.restore();
            continue;
        }
        if (item.kind == Item::Row) {
            const std::vector<qreal> &edges = m_lists[std::size_t(item.list)].edges;
            const qreal foot = item.top + item.whole;
            rules.append(QLineF(edges.front(), foot, edges.back(), foot));
            rowTexts(painter, base, item, values, latin);
            continue;
        }
        painter.setTransform(base);
        painter.translate(0, item.top - item.offset);
        render(&painter, item, inRun(item) ? Rules::Across : Rules::All);
    }
    if (run != end)
        endRun(run, end);
    painter.setTransform(base);
    // The footer names the traveller, so that a loose page says whose it is.
    const Style &footer = m_styles->footer;
    painter.setFont(footer.font);
    painter.setPen(footer.colour);
    // Until the copy is counted (a preview's first pages) its length reads "…".
    const QString number = QStringLiteral("Страница %1 из %2")
                               .arg(page + 1)
                               .arg(counted() ? QString::number(pageCount()) : QStringLiteral("…"));
    const qreal numberWidth = footer.metrics.horizontalAdvance(number);
    const qreal nameWidth = m_printable.width() - numberWidth - 10 * Pixel;
    const QRectF foot(0, m_bodyHeight, m_printable.width(), FooterHeight);
    if (!m_document.traveller.isEmpty() && nameWidth > 0)
        painter.drawText(
            foot, Qt::AlignLeft | Qt::AlignBottom,
            footer.metrics.elidedText(m_document.traveller, Qt::ElideRight, nameWidth));
    painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, number);
}

} // namespace anketer
