// Qt's print preview of the printable copy.

#include "gui/print_command.h"
#include "gui/qt_dialogs.h"

#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include <exception>

namespace anketer {

bool QtDialogs::printPreview(PrintJob &job, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать анкеты"));

    // No exception crosses Qt's event loop: the first failure ends the
    // dialog and is thrown once it is closed.
    std::exception_ptr failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        if (failure)
            return;
        try {
            job.print(*target);
        } catch (...) {
            failure = std::current_exception();
            dialog.reject();
        }
    });

    // The Latin lines can be left out; the preview follows at once.
    if (auto *toolBar = dialog.findChild<QToolBar *>()) {
        toolBar->addSeparator();
        auto *latin = new QCheckBox(QStringLiteral("Строки &латиницей"), toolBar);
        latin->setObjectName(QStringLiteral("chbxPrintLatin"));
        latin->setChecked(job.latin());
        toolBar->addWidget(latin);
        auto *preview = dialog.findChild<QPrintPreviewWidget *>();
        QObject::connect(latin, &QCheckBox::toggled, &dialog, [&job, preview](bool checked) {
            job.setLatin(checked);
            if (preview)
                preview->updatePreview();
        });
    }

    const bool printed = dialog.exec() == QDialog::Accepted;
    if (failure)
        std::rethrow_exception(failure);
    return printed;
}

} // namespace anketer
