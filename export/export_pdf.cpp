/*
 * Paints an export document on a paged device, or into memory as A4 PDF bytes. exportPdf sets up a
 * PDF writer over a buffer and passes it to the first paintExport, which lays the document out for
 * the device's page layout; the second paints that layout page by page.
 */
#include "export/export_pdf.h"

#include "export/export_document.h"
#include "export/paginator.h"
#include "store/errors.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace anketer {

namespace {

constexpr int Resolution = 300;

} // namespace

QByteArray exportPdf(const ExportDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Set before painting, because paintExport measures the pages from this layout.
    pdf.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    pdf.setResolution(Resolution);
    pdf.setTitle(copyTitle(document));
    pdf.setCreator(QStringLiteral("anketer-cli (Anketer) " ANKETER_VERSION));
    paintExport(document, pdf);
    return buffer.data();
}

void paintExport(const ExportDocument &document, QPagedPaintDevice &device)
{
    const Paginator pages(document, printableUnits(device.pageLayout()));
    paintExport(pages, device);
}

bool paintExport(const Paginator &pages, QPagedPaintDevice &device,
                 const std::function<bool(int done, int count)> &goOn)
{
    // The footer's "Страница N из M" needs the count before the first page.
    const int count = pages.pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        throw EWriteError(QStringLiteral("Stream write error"));
    // The painter's origin is the top left of the printable area.
    const qreal scale = device.logicalDpiY() / Paginator::Units;
    painter.scale(scale, scale);
    bool whole = true;
    for (int page = 0; page < count; ++page) {
        // begin() already opened the first page, so a new one is started only before later pages.
        if (page > 0 && !device.newPage())
            throw EWriteError(QStringLiteral("Stream write error"));
        pages.paint(painter, page);
        if (goOn && !goOn(page + 1, count)) {
            // Stopping after the last page still counts as whole: of 3 pages, false from goOn
            // after page 3 returns true, after page 2 false.
            whole = page + 1 == count;
            break;
        }
    }
    if (!painter.end())
        throw EWriteError(QStringLiteral("Stream write error"));
    return whole;
}

} // namespace anketer
