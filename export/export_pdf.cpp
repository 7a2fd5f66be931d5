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
    QPainter painter;
    if (!painter.begin(&device))
        throw EWriteError(QStringLiteral("Stream write error"));
    // The painter's origin is the top left of the printable area.
    const qreal scale = device.logicalDpiY() / Paginator::Units;
    painter.scale(scale, scale);
    for (int page = 0; page < pages.pageCount(); ++page) {
        if (page > 0 && !device.newPage())
            throw EWriteError(QStringLiteral("Stream write error"));
        pages.paint(painter, page);
    }
    if (!painter.end())
        throw EWriteError(QStringLiteral("Stream write error"));
}

} // namespace anketer
