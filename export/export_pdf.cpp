#include "export/export_pdf.h"

#include "export/export_document.h"
#include "export/paginator.h"
#include "store/errors.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace anketer {

namespace {

constexpr int Resolution = 300;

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
