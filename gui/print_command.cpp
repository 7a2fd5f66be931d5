#include "gui/print_command.h"

#include "export/export_document.h"
#include "export/export_pdf.h"
#include "export/paginator.h"
#include "gui/dialogs.h"
#include "gui/error_guard.h"
#include "gui/finding_count.h"
#include "model/check_rules.h"
#include "model/questionnaire.h"
#include "store/errors.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>

#include <memory>

namespace anketer {

namespace {

class QuestionnairePrintJob final : public PrintJob {
public:
    explicit QuestionnairePrintJob(const Questionnaire &questionnaire)
        : m_questionnaire(questionnaire)
    {
    }

    ExportDocument document() const override
    {
        // The preview shows its first page without making every row first.
        return exportDocument(m_questionnaire, {.latin = latin(), .rowsOnDemand = true});
    }

    QString notice() const override
    {
        return checkNotice(qsizetype(checkQuestionnaire(m_questionnaire).size()));
    }

private:
    const Questionnaire &m_questionnaire;
};

} // namespace

bool PrintJob::print(QPrinter &printer, const Paginator *laidOut,
                     const std::function<bool(int done, int count)> &goOn) const
{
    std::unique_ptr<Paginator> own;
    if (laidOut == nullptr) {
        own = std::make_unique<Paginator>(document(), printableUnits(printer.pageLayout()));
        laidOut = own.get();
    }
    // A print queue and a printer's "save as PDF" name the job for the traveller.
    printer.setDocName(copyTitle(laidOut->document()));
    printer.setCreator(QStringLiteral("Anketer " ANKETER_VERSION));
    m_printedFile.clear();
    const bool whole = paintExport(*laidOut, printer, goOn);
    // A printer that failed while it was given the pages says so only here.
    if (printer.printerState() == QPrinter::Error)
        throw EWriteError(QStringLiteral("Printing failed"));
    if (whole && printer.outputFormat() == QPrinter::PdfFormat)
        m_printedFile = printer.outputFileName();
    return whole;
}

QAction *addPrintCommand(QWidget &window, QMenu &fileMenu, QAction *before, ErrorGuard &guard,
                         const Questionnaire &questionnaire, Dialogs &dialogs,
                         std::function<bool()> commitTyping)
{
    auto *print = new QAction(QStringLiteral("&Печать..."), &window);
    print->setObjectName(QStringLiteral("miPrint"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    fileMenu.insertAction(before, print);
    // The shortcut works wherever the focus is in the window, the menu closed.
    window.addAction(print);
    QObject::connect(print, &QAction::triggered, &window,
                     [&window, &guard, &questionnaire, &dialogs, commitTyping] {
                         guard.run([&window, &questionnaire, &dialogs, &commitTyping] {
                             if (!commitTyping())
                                 return;
                             QuestionnairePrintJob job(questionnaire);
                             // The preview closes once the pages are printed;
                             // a file's name is worth keeping in view.
                             if (dialogs.printPreview(job, &window) && !job.printedFile().isEmpty())
                                 if (auto *bar = window.findChild<QStatusBar *>())
                                     bar->showMessage(
                                         QStringLiteral("Анкета напечатана в файл %1")
                                             .arg(QDir::toNativeSeparators(
                                                 QFileInfo(job.printedFile()).absoluteFilePath())));
                         });
                     });
    return print;
}

} // namespace anketer
