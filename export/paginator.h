#pragma once
// The pages of the printable copy: one pass measures every block of the copy
// (the title, the date, the notes, the page titles, each field row, each row
// of a list) and records where each page begins; a page is then painted on
// its own, from the blocks that page holds. The pass runs only as far as the
// pages asked for (a preview's first page costs the first page, not the whole
// copy) and goes on from there when more are asked for, in steps that lay the
// copy out exactly as one pass would. A list's header row comes back
// at the top of every page the list reaches, and no row is split across
// pages unless it is taller than a page.
//
// Lengths are in Units per inch, whatever the device: the copy looks the same
// in a PDF, on a printer and scaled down in a preview.

#include "export/export_document.h"

#include <QSizeF>

#include <cstdint>

#include <memory>
#include <optional>
#include <vector>

class QPageLayout;
class QPainter;
class QTransform;

namespace anketer {

class Paginator {
public:
    static constexpr qreal Units = 1200; // per inch

    // Lays document out in pages of printable's size (in Units): the text
    // above a footer with the page number at the foot of each page.
    Paginator(ExportDocument document, QSizeF printable);
    ~Paginator();
    Paginator(const Paginator &) = delete;
    Paginator &operator=(const Paginator &) = delete;

    // The number of pages; lays the whole copy out.
    int pageCount() const;
    // Whether the copy has page (from 0); lays it out as far as that page.
    bool hasPage(int page) const;
    // The pages laid out so far, each whole.
    int pagesLaidOut() const;
    // Whether the whole copy is laid out, and so its page count known.
    bool counted() const;
    // Lays out up to steps more blocks or list rows (for idle time); returns
    // counted().
    bool layOutMore(int steps) const;
    QSizeF printable() const { return m_printable; }
    const ExportDocument &document() const { return m_document; }

    // Paints page (from 0) with its footer, laying it out first if need be;
    // painter's coordinates are in Units, from the top left of the printable
    // area. Before the copy is counted the footer's page count reads "…".
    void paint(QPainter &painter, int page) const;
    // What page (from 0) says, line by line as it is printed, for a screen
    // reader: the texts of its blocks, a field as its label and value, a
    // list's row cell by cell with its column; the Latin lines, which repeat
    // the values, and the footer are left out. Empty for a page the copy
    // does not have.
    QString pageText(int page) const;

    struct Styles;
    struct Item;
    struct ListLayout;
    struct GlyphLine;

private:
    // Where the layout has got to.
    struct Cursor {
        enum Stage : std::uint8_t { Top, PageStart, BlockStart, ListMeasure, ListRows, Done };
        Stage stage = Top;
        int page = 0;
        int block = 0;
        int row = 0; // the next row of the list being measured or laid out
    };
    // The rows of a list measured in one step before its columns are set, so
    // that no step of a long list takes long.
    static constexpr int RowsMeasuredPerStep = 64;

    // The rules a list's row or header is painted with: all, or only those
    // across (the columns' are drawn for a run of rows at once).
    enum class Rules : std::uint8_t { All, Across };
    // Measures item, or paints it.
    qreal render(QPainter *painter, const Item &item, Rules rules = Rules::All) const;
    void place(Item item, qreal topMargin, qreal bottomMargin, bool keepWithPrevious = false) const;
    void content(Item first, qreal topMargin, qreal bottomMargin, qreal alsoNeeded = 0,
                 bool firstLeads = false) const;
    void heading(Item item, qreal topMargin, qreal bottomMargin) const;
    void newPage() const;
    bool atPageTop() const;
    Item item(int kind, int page = -1, int block = -1, int index = -1, int list = -1) const;
    void measureList(int page, int block, int from) const;
    void startList(int page, int block) const;
    void endList() const;
    void layOutFields(int page, int block) const;
    void step() const;
    void rowTexts(QPainter &painter, const QTransform &base, const Item &item, GlyphLine &values,
                  GlyphLine &latin) const;

    ExportDocument m_document;
    QSizeF m_printable;
    qreal m_bodyHeight; // above the footer
    std::unique_ptr<Styles> m_styles;
    // The layout so far: what is asked of a const Paginator lays out more,
    // and the pages are the same however far it had got.
    mutable Cursor m_at;
    mutable std::vector<ListLayout> m_lists;
    mutable std::vector<Item> m_items;
    mutable std::vector<std::size_t> m_pageStarts; // index of each page's first item
    mutable qreal m_y = 0;
    mutable qreal m_margin = 0; // the bottom margin of what was placed last
    // What was placed last ended a table, whose bottom margin alone then
    // parts it from what follows, as in Qt's text layout.
    mutable bool m_afterTable = false;
    struct ColumnMeasure;
    mutable std::unique_ptr<ColumnMeasure> m_measure; // of the list being measured
    struct Pending;
    mutable std::vector<Pending> m_headings; // waiting for the content they introduce
    mutable std::vector<Item> m_repeat;      // the header row of the list being laid out
};

// The printable area of layout, in Units.
QSizeF printableUnits(const QPageLayout &layout);

} // namespace anketer
