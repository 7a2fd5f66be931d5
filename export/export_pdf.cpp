#include "export/export_pdf.h"

#include "export/export_document.h"
#include "export/paginator.h"
#include "store/errors.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <memory>

namespace anketer {

namespace {

constexpr int Resolution = 300;

void setUp(QPdfWriter &pdf, const QString &title)
{
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    pdf.setResolution(Resolution);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("anketer-cli (Anketer) " ANKETER_VERSION));
}

} // namespace

QByteArray exportPdf(const ExportDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    setUp(pdf, copyTitle(document));
    paintExport(document, pdf);
    return buffer.data();
}

QByteArray exportPdf(const ExportDocument &first, std::span<const ExportDocument> copies)
{
    QStringList names;
    for (const ExportDocument &copy : copies)
        if (!copy.traveller.isEmpty())
            names.append(copy.traveller);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    setUp(pdf, names.isEmpty() ? first.title : names.join(QStringLiteral(", ")) +
                                                   QStringLiteral(" — ") + first.title);
    const QSizeF printable = printableUnits(pdf.pageLayout());
    QPainter painter;
    if (!painter.begin(&pdf))
        throw EWriteError(QStringLiteral("Stream write error"));
    const qreal scale = pdf.logicalDpiY() / Paginator::Units;
    painter.scale(scale, scale);
    bool firstPage = true;
    const auto paintAll = [&](const ExportDocument &document) {
        // Each copy is laid out on its own, so its footers count its pages.
        const Paginator pages(document, printable);
        const int count = pages.pageCount();
        for (int page = 0; page < count; ++page) {
            if (!firstPage && !pdf.newPage())
                throw EWriteError(QStringLiteral("Stream write error"));
            firstPage = false;
            pages.paint(painter, page);
        }
    };
    paintAll(first);
    for (const ExportDocument &copy : copies)
        paintAll(copy);
    if (!painter.end())
        throw EWriteError(QStringLiteral("Stream write error"));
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
        if (page > 0 && !device.newPage())
            throw EWriteError(QStringLiteral("Stream write error"));
        pages.paint(painter, page);
        if (goOn && !goOn(page + 1, count)) {
            whole = page + 1 == count;
            break;
        }
    }
    if (!painter.end())
        throw EWriteError(QStringLiteral("Stream write error"));
    return whole;
}

} // namespace anketer
