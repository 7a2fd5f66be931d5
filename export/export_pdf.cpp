#include "export/export_pdf.h"

#include "export/export_document.h"
#include "export/paginator.h"
#include "store/errors.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <exception>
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

// Where the PDF writer puts its bytes: gathered into pieces of about 64 KiB,
// each given on at once. What the receiver throws is kept, to be thrown
// again once the writer is done, as it must not pass through Qt's code; the
// writer is told of a failed write and is given nothing more.
class PieceDevice final : public QIODevice {
public:
    explicit PieceDevice(const std::function<void(QByteArrayView)> &write) : m_write(write)
    {
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }
    // Gives on what is gathered; throws what the receiver threw.
    void finish()
    {
        give();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }
    std::exception_ptr failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failure)
            return -1;
        m_piece.append(data, size);
        if (m_piece.size() >= Piece)
            give();
        return m_failure ? -1 : size;
    }

private:
    static constexpr qsizetype Piece = 64 * 1024;
    void give()
    {
        if (m_failure || m_piece.isEmpty())
            return;
        try {
            m_write(m_piece);
        } catch (...) {
            m_failure = std::current_exception();
        }
        m_piece.resize(0); // the room stays for the next piece
    }

    const std::function<void(QByteArrayView)> &m_write;
    QByteArray m_piece;
    std::exception_ptr m_failure;
};

void paintCopies(const ExportDocument &first, std::span<const ExportDocument> copies,
                 QIODevice &device);

// Runs paint, which paints on a PDF writer of device; the receiver's
// failure comes before the painting's own.
template <typename Paint> void paintTo(PieceDevice &device, Paint &&paint)
{
    try {
        paint();
    } catch (...) {
        if (device.failure())
            std::rethrow_exception(device.failure());
        throw;
    }
    device.finish();
}

} // namespace

void writePdf(const ExportDocument &document, const std::function<void(QByteArrayView)> &write)
{
    PieceDevice device(write);
    paintTo(device, [&] {
        QPdfWriter pdf(&device);
        setUp(pdf, copyTitle(document));
        paintExport(document, pdf);
    });
}

QByteArray exportPdf(const ExportDocument &document)
{
    QByteArray bytes;
    writePdf(document, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

QByteArray exportPdf(const ExportDocument &first, std::span<const ExportDocument> copies)
{
    QByteArray bytes;
    writePdf(first, copies, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

void writePdf(const ExportDocument &first, std::span<const ExportDocument> copies,
              const std::function<void(QByteArrayView)> &write)
{
    PieceDevice device(write);
    paintTo(device, [&] { paintCopies(first, copies, device); });
}

namespace {

void paintCopies(const ExportDocument &first, std::span<const ExportDocument> copies,
                 QIODevice &device)
{
    QStringList names;
    for (const ExportDocument &copy : copies)
        if (!copy.traveller.isEmpty())
            names.append(copy.traveller);
    QPdfWriter pdf(&device);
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
}

} // namespace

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
