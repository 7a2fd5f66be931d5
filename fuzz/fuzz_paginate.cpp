// Lays out printable copies of questionnaires made from the fuzzer's bytes and
// checks the pages painted: their footers count the pages one by one, every
// value, Latin line and cell of the copy is drawn once and a short one stands
// whole on one page, and nothing is drawn outside the printable area.
//
// The bytes are a list of edits, each a byte that picks a document field, a
// length byte and that many bytes of value: a text (Windows-1251), a date
// serial, a number, a check box's state, a drop-down index or a list row of
// cells parted by byte 0x1F. So every input makes a questionnaire.
#include "export/export_document.h"
#include "export/paginator.h"
#include "gui_application.h"
#include "model/questionnaire.h"
#include "store/errors.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegion>
#include <QTextItem>
#include <QtEndian>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace anketer;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "property violated: %s [%s]\n", what, detail.toUtf8().constData());
    std::abort();
}

// What one page painted: its text runs in painting order, and whether all of
// it lay inside the page.
struct PageRecord {
    QStringList items; // the text runs, in painting order
    QString outside;   // the first thing drawn outside the area, if any
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (dirty & QPaintEngine::DirtyClipEnabled)
            m_clipped = state.isClipEnabled();
        // What is clipped away is never seen, so only the clip's part of a
        // drawing counts.
        if (dirty & (QPaintEngine::DirtyClipPath | QPaintEngine::DirtyClipRegion)) {
            const QRectF clip = m_transform.mapRect(
                dirty & QPaintEngine::DirtyClipPath ? state.clipPath().boundingRect()
                                                    : QRectF(state.clipRegion().boundingRect()));
            switch (state.clipOperation()) {
            case Qt::NoClip:
                m_clipped = false;
                break;
            case Qt::ReplaceClip:
                m_clip = clip;
                m_clipped = true;
                break;
            case Qt::IntersectClip:
                m_clip = m_clipped ? m_clip.intersected(clip) : clip;
                m_clipped = true;
                break;
            }
        }
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        inside(r, "a picture");
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        page.items.append(item.text());
        const qreal width = item.width();
        inside(QRectF(p.x(), p.y() - item.ascent(), width, item.ascent() + item.descent()),
               item.text());
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            inside(QRectF(lines[i].p1(), lines[i].p2()).normalized(), QStringLiteral("a line"));
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            inside(rects[i], QStringLiteral("a rectangle"));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        for (int i = 0; i < count; ++i)
            inside(QRectF(points[i], QSizeF(0, 0)), QStringLiteral("a polygon"));
    }
    void drawPath(const QPainterPath &path) override { inside(path.boundingRect(), "a path"); }

    QSizeF area;
    PageRecord page;

private:
    void inside(const QRectF &local, const QString &what)
    {
        // Half a point of slack for rules drawn on the area's edge and for
        // the rounding of glyph metrics.
        const qreal slack = Paginator::Units / 144;
        QRectF r = m_transform.mapRect(local);
        if (m_clipped) {
            // A line has no area: clip its extent on each axis.
            const qreal left = std::max(r.left(), m_clip.left());
            const qreal top = std::max(r.top(), m_clip.top());
            const qreal right = std::min(r.right(), m_clip.right());
            const qreal bottom = std::min(r.bottom(), m_clip.bottom());
            if (left > right || top > bottom)
                return;
            r = QRectF(QPointF(left, top), QPointF(right, bottom));
        }
        if (page.outside.isEmpty() &&
            (r.left() < -slack || r.top() < -slack || r.right() > area.width() + slack ||
             r.bottom() > area.height() + slack))
            page.outside = QStringLiteral("%1 at %2,%3 %4x%5")
                               .arg(what)
                               .arg(r.left())
                               .arg(r.top())
                               .arg(r.width())
                               .arg(r.height());
    }
    QTransform m_transform;
    bool m_clipped = false;
    QRectF m_clip;
};

// A device measured in the paginator's own units, so that painting needs no scale.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSizeF area) { m_engine.area = area; }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    PageRecord take() { return std::exchange(m_engine.page, {}); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return int(m_engine.area.width());
        case PdmHeight:
            return int(m_engine.area.height());
        case PdmWidthMM:
            return int(m_engine.area.width() * 25.4 / Paginator::Units);
        case PdmHeightMM:
            return int(m_engine.area.height() * 25.4 / Paginator::Units);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return int(Paginator::Units);
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    mutable RecordingEngine m_engine;
};

void edit(Questionnaire &q, const std::vector<int> &document, const uint8_t *&data, size_t &size)
{
    const int pick = data[0];
    const size_t length = std::min<size_t>(data[1], size - 2);
    const QByteArray value(reinterpret_cast<const char *>(data + 2), qsizetype(length));
    data += 2 + length;
    size -= 2 + length;
    Field &field = q.component(document[std::size_t(pick) % document.size()]);
    try {
        switch (field.kind()) {
        case Kind::Edit:
        case Kind::LabeledEdit:
            field.setTextBytes(value.left(255));
            break;
        case Kind::DateTimePicker: {
            qint32 days = 0;
            std::memcpy(&days, value.leftJustified(4, '\0').constData(), 4);
            field.setDate(double(days % 3000000));
            break;
        }
        case Kind::SpinEdit:
            field.setSpinValue(value.isEmpty() ? 0 : qint32(value[0]));
            break;
        case Kind::CheckBox:
            field.setChecked(!value.isEmpty() && (value[0] & 1));
            break;
        case Kind::ComboBox:
            field.setItemIndex(value.isEmpty() ? -1 : qint32(value[0]) % 8);
            break;
        case Kind::ListView: {
            const QList<QByteArray> cells = value.split('\x1f');
            field.appendRow(cells.front().left(255));
            for (qsizetype i = 1; i < cells.size(); ++i)
                field.appendSubItem(cells[i].left(255));
            break;
        }
        default: // a kind without a value
            break;
        }
    } catch (const Exception &) {
        // A value the field refuses (a date before its minimum) is not set.
    }
}

// The text of each page as a PDF reader finds it, in the order it was drawn:
// the paginator draws much of it as glyph runs, which carry no characters
// until the PDF writer maps them back.
QStringList pdfPageTexts(const Paginator &paginator, const QPageLayout &layout, bool lazy)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(layout);
        pdf.setResolution(int(Paginator::Units));
        QPainter painter(&pdf);
        for (int page = 0; lazy ? paginator.hasPage(page) : page < paginator.pageCount(); ++page) {
            if (page > 0)
                pdf.newPage();
            paginator.paint(painter, page);
        }
    }
    const QByteArray bytes = buffer.data();
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.constData(), int(bytes.size())));
    if (!document)
        fail("the PDF of the copy cannot be read back");
    QStringList texts;
    for (int page = 0; page < document->pages(); ++page) {
        const std::unique_ptr<poppler::page> p(document->create_page(page));
        const poppler::byte_array utf8 =
            p->text(poppler::rectf(), poppler::page::raw_order_layout).to_utf8();
        texts.append(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    return texts;
}

// A page's text without its footer: the page number, drawn last, and before
// it the traveller's name, whole or shortened with "…".
QString withoutFooter(QString text, const QString &number, const QString &traveller)
{
    const qsizetype at = text.lastIndexOf(number);
    if (at < 0)
        return text;
    text.truncate(at);
    if (text.endsWith(u'…'))
        text.chop(1);
    for (qsizetype kept = traveller.size(); kept > 0; --kept)
        if (text.endsWith(traveller.left(kept))) {
            text.chop(kept);
            break;
        }
    return text;
}

// Puts a mark of its own in front of every value, Latin line and cell of the
// copy, so that each can be told from every other text on the pages however
// alike their contents are. The marks use brackets that no Windows-1251 text
// holds.
QStringList markValues(ExportDocument &document)
{
    QStringList marked;
    const auto mark = [&marked](QString &text) {
        if (text.isEmpty())
            return;
        text = QStringLiteral("⟨%1⟩").arg(marked.size()) + text;
        marked.append(text);
    };
    mark(document.date.value);
    for (ExportPage &page : document.pages)
        for (ExportBlock &block : page.blocks) {
            for (ExportField &field : block.fields) {
                mark(field.value);
                mark(field.latin);
            }
            if (block.table) {
                for (QStringList &row : block.table->rows)
                    for (QString &cell : row)
                        mark(cell);
                for (QStringList &row : block.table->latinRows)
                    for (QString &cell : row)
                        mark(cell);
            }
        }
    return marked;
}

// Texts of at most this many letters fit on a page in the narrowest column.
constexpr qsizetype ShortText = 100;

// A text without its blanks, and without the signs that come back from a PDF
// only where the font they were drawn in maps them (control pictures and
// other symbols, the replacement character): the text to compare.
QString squeezed(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Symbol_Other &&
            c.category() != QChar::Other_Control && c.category() != QChar::Other_Format &&
            c.category() != QChar::Other_Surrogate && c.category() != QChar::Other_NotAssigned &&
            c != QChar::ReplacementCharacter)
            out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeGuiApplication("fuzz_paginate");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static Questionnaire q;
    static const std::vector<int> documentFields = [] {
        std::vector<int> found;
        for (int i = 0; i < q.componentCount(); ++i)
            if (q.component(i).tag() == DocumentTag)
                found.push_back(i);
        return found;
    }();
    q.newQuestionnaire();
    const uint8_t options = data[0];
    ++data;
    --size;
    while (size >= 2)
        edit(q, documentFields, data, size);

    ExportDocument document = exportDocument(q, ExportOptions{(options & 1) != 0});
    const QStringList marked = markValues(document);
    const QPageLayout layout(QPageSize(QPageSize::A4),
                             options & 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    const QSizeF area = printableUnits(layout);
    // The copy laid out as the preview does it, only as far as the page
    // painted, before the same copy is laid out whole.
    QStringList lazyTexts;
    {
        const Paginator lazy(document, area);
        lazyTexts = pdfPageTexts(lazy, layout, true);
    }
    const Paginator pages(document, area);
    if (pages.pageCount() < 1)
        fail("a copy of no pages");
    if (lazyTexts.size() != pages.pageCount())
        fail("the copy laid out page by page has another number of pages");

    // What is drawn where, from the painter's own calls.
    RecordingDevice device(area);
    for (int page = 0; page < pages.pageCount(); ++page) {
        QPainter painter(&device);
        pages.paint(painter, page);
        painter.end();
        const PageRecord record = device.take();
        if (!record.outside.isEmpty())
            fail("drawn outside the printable area", record.outside);
    }

    const QStringList texts = pdfPageTexts(pages, layout, false);
    const QString traveller = squeezed(document.traveller);
    if (texts.size() != pages.pageCount())
        fail("the PDF has another number of pages than the copy");
    QStringList pageTexts;
    for (int page = 0; page < pages.pageCount(); ++page) {
        const QString number = squeezed(QStringLiteral("Страница %1 из ").arg(page + 1));
        const QString footer = number + QString::number(pages.pageCount());
        pageTexts.append(squeezed(texts[page]));
        if (!pageTexts.back().contains(footer))
            fail("a page without its number", footer);
        // The same page as laid out page by page, but for the footer, whose
        // page count that layout may not have known yet (and whose name is
        // shortened to the room beside it).
        const QString body = withoutFooter(pageTexts.back(), number, traveller);
        const QString lazy = withoutFooter(squeezed(lazyTexts[page]), number, traveller);
        if (lazy != body)
            fail("a page laid out page by page differs from the whole layout's",
                 QStringLiteral("page %1").arg(page + 1));
    }

    for (qsizetype k = 0; k < marked.size(); ++k) {
        const QString tag = QStringLiteral("⟨%1⟩").arg(k);
        const QString wanted = squeezed(marked[k]);
        int withTag = 0;
        int withValue = 0;
        for (const QString &text : pageTexts) {
            withTag += int(text.count(tag));
            withValue += text.contains(wanted) ? 1 : 0;
        }
        if (withTag != 1 && qEnvironmentVariableIsSet("FUZZ_PAGINATE_SHOW"))
            for (const QString &text : pageTexts)
                std::fprintf(stderr, "page: %s\n", text.toUtf8().constData());
        if (withTag != 1)
            fail(withTag == 0 ? "a value of the copy on no page"
                              : "a value of the copy drawn more than once",
                 marked[k]);
        // A cell of hundreds of letters in a narrow column can be taller than
        // a page and go on over the next; a shorter text stands whole on the
        // page of its first line.
        if (wanted.size() <= ShortText && withValue != 1)
            fail("a value of the copy not whole on its page", marked[k]);
    }
    return 0;
}
