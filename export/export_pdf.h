#pragma once
// The printable copy as an A4 PDF with its fonts embedded, laid out in pages
// by the paginator (export/paginator.h); the lists' tables repeat their
// header row on every page.
// Needs a QGuiApplication for the fonts: the window's, or the one a tool
// without a window makes for the export.

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <span>

class QPagedPaintDevice;

namespace anketer {

struct ExportDocument;
class Paginator;

QByteArray exportPdf(const ExportDocument &document);
// The same bytes given to write in pieces (about 64 KiB each) as the pages
// are painted, none of them the whole PDF. What write throws ends the
// painting and is thrown again.
void writePdf(const ExportDocument &document, const std::function<void(QByteArrayView)> &write);
// One PDF of several copies, each from a new page with its own page count
// and footers: the first page (export/family_copy.h), then the copies in
// their order.
QByteArray exportPdf(const ExportDocument &first, std::span<const ExportDocument> copies);
void writePdf(const ExportDocument &first, std::span<const ExportDocument> copies,
              const std::function<void(QByteArrayView)> &write);

// Lays the copy out on the pages of device (a PDF writer, a printer), within
// its page layout, and paints it there. Throws EWriteError when the device
// cannot be painted on. Needs a QGuiApplication.
void paintExport(const ExportDocument &document, QPagedPaintDevice &device);

// Paints pages, laid out for device's page layout, on device, one page after
// another. After each page goOn (when given) is told how many pages are done
// of how many; when it returns false no more pages are painted and the result
// is false. Throws EWriteError when the device cannot be painted on.
bool paintExport(const Paginator &pages, QPagedPaintDevice &device,
                 const std::function<bool(int done, int count)> &goOn = {});

} // namespace anketer
