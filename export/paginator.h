#pragma once
// The pages of the printable copy: one pass measures every block of the copy
// (the title, the date, the notes, the page titles, each field row, each row
// of a list) and records where each page begins; a page is then painted on
// its own, from the blocks that page holds. A list's header row comes back
// at the top of every page the list reaches, and no row is split across
// pages unless it is taller than a page.
//
// Lengths are in Units per inch, whatever the device: the copy looks the same
// in a PDF, on a printer and scaled down in a preview.

#include "export/export_document.h"

#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

class QPageLayout;
class QPainter;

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

    int pageCount() const { return int(m_pageStarts.size()); }
    QSizeF printable() const { return m_printable; }

    // Paints page (from 0) with its footer; painter's coordinates are in
    // Units, from the top left of the printable area.
    void paint(QPainter &painter, int page) const;

    struct Styles;
    struct Item;
    struct ListLayout;

private:
    qreal render(QPainter *painter, const Item &item) const;
    void place(Item item, qreal topMargin, qreal bottomMargin);
    void content(Item first, qreal topMargin, qreal bottomMargin, qreal alsoNeeded = 0);
    void heading(Item item, qreal topMargin, qreal bottomMargin);
    void newPage();
    bool atPageTop() const;
    Item item(int kind, int page = -1, int block = -1, int index = -1, int list = -1) const;
    void layOutList(int page, int block);
    void layOut();

    ExportDocument m_document;
    QSizeF m_printable;
    qreal m_bodyHeight; // above the footer
    std::unique_ptr<Styles> m_styles;
    std::vector<ListLayout> m_lists;
    std::vector<Item> m_items;
    std::vector<std::size_t> m_pageStarts; // index of each page's first item
    qreal m_y = 0;
    qreal m_margin = 0; // the bottom margin of what was placed last
    // What was placed last ended a table, whose bottom margin alone then
    // parts it from what follows, as in Qt's text layout.
    bool m_afterTable = false;
    struct Pending;
    std::vector<Pending> m_headings; // waiting for the content they introduce
    std::vector<Item> m_repeat;      // the header row of the list being laid out
};

// The printable area of layout, in Units.
QSizeF printableUnits(const QPageLayout &layout);

} // namespace anketer
