// The print preview of the printable copy (gui/print_preview_dialog.h).

#include "gui/print_preview_dialog.h"
#include "gui/qt_dialogs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <exception>

namespace anketer {

bool QtDialogs::printPreview(PrintJob &job, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    PrintPreviewDialog dialog(job, printer, parent);
    // No exception crosses Qt's event loop: the first failure ends the
    // dialog and is thrown once it is closed.
    const bool printed = dialog.exec() == QDialog::Accepted;
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
    return printed;
}

} // namespace anketer
