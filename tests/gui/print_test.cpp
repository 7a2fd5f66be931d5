// Printing from the window: File → Печать... with the preview answered from a
// script, through a real CUPS queue where one runs (scripts/cups_pdf_queue.sh)
// and to a PDF file, the pages read back with pdftotext.

#include "tests/gui/window_fixture.h"

#include "gui/main_window.h"
#include "gui/print_command.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace anketer {
namespace {

using testing::str;
using testing::typeText;

// The preview answered by a function standing in for the user; the other
// dialogs are not expected.
class PrintDialogs final : public Dialogs {
public:
    std::function<bool(PrintJob &)> preview;
    int previews = 0;
    QStringList errors;

    std::optional<QString> chooseFile(const FileDialog &, QWidget *) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    bool askYesNo(const QString &text, const QString &, QWidget *) override
    {
        ADD_FAILURE() << "unexpected question " << str(text);
        return false;
    }
    void showError(const QString &text, const QString &, QWidget *) override
    {
        errors.append(text);
    }
    bool printPreview(PrintJob &job, QWidget *) override
    {
        ++previews;
        return preview ? preview(job) : false;
    }
};

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {pdf, QStringLiteral("-")});
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each text in order, each after the one before it.
void expectInOrder(const QString &text, const QStringList &expected)
{
    qsizetype from = 0;
    for (const QString &item : expected) {
        const qsizetype at = text.indexOf(item, from);
        EXPECT_GE(at, 0) << "missing, or out of order: " << str(item);
        if (at >= 0)
            from = at + item.size();
    }
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TfmSchengenAgreement>(dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Typed as a user types them, not saved.
        typeText(window->component<QWidget>("lbedSurname"), QStringLiteral("Щукина"));
        typeText(window->component<QWidget>("lbedName"), QStringLiteral("Юлия"));
        typeText(window->component<QWidget>("lbedBurnPlace"), QStringLiteral("г. Хабаровск"));
        typeText(window->component<QWidget>("lbedHomeAddress"), QStringLiteral("ул. Жукова, 7"));
    }

    // Ctrl+P where the focus is, as the keyboard sends it.
    void pressCtrlP()
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
    }

    // What the copy must show for the values typed in SetUp, in order.
    static QStringList expectedLines(bool latin)
    {
        QStringList lines = {QStringLiteral("Щукина"),        QStringLiteral("SHCHUKINA"),
                             QStringLiteral("Юлия"),          QStringLiteral("IULIIA"),
                             QStringLiteral("г. Хабаровск"),  QStringLiteral("G. KHABAROVSK"),
                             QStringLiteral("ул. Жукова, 7"), QStringLiteral("ul. Zhukova, 7")};
        if (!latin)
            for (qsizetype i = lines.size() - 1; i > 0; i -= 2)
                lines.removeAt(i);
        return lines;
    }

    PrintDialogs dialogs;
    std::unique_ptr<TfmSchengenAgreement> window;
};

TEST_F(PrintTest, TheMenuItemComesAfterSaveAsAndTheComponentsStayAsTheyWere)
{
    EXPECT_EQ(window->components().size(), 157u);
    QMenu *file = window->component<QAction>("miFile")->menu();
    ASSERT_NE(file, nullptr);
    QStringList texts;
    for (const QAction *action : file->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"Новая &анкета", "О&ткрыть...", "С&охранить", "Сохранить &как...",
                                  "&Печать...", "-", "Вы&ход"}));
    const QAction *print = file->actions().at(4);
    EXPECT_EQ(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

TEST_F(PrintTest, PrintsToAPdfFileWhatTheWindowShowsWithOrWithoutLatinLines)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    QTemporaryDir dir;
    for (const bool latin : {true, false}) {
        SCOPED_TRACE(latin ? "with Latin lines" : "without");
        const QString out = dir.filePath(latin ? QStringLiteral("a.pdf") : QStringLiteral("b.pdf"));
        dialogs.preview = [&](PrintJob &job) {
            job.setLatin(latin); // the preview's check box
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            job.print(printer);
            return true;
        };
        pressCtrlP();
        const QString text = pdfText(out);
        expectInOrder(text, expectedLines(latin));
        EXPECT_EQ(text.contains(QStringLiteral("ICAO Doc 9303")), latin);
        EXPECT_EQ(text.contains(QStringLiteral("SHCHUKINA")), latin);
    }
    EXPECT_EQ(dialogs.previews, 2);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

TEST_F(PrintTest, CancelChangesNothing)
{
    const QByteArray before = window->questionnaire().saveBytes();
    dialogs.preview = [](PrintJob &) { return false; };
    window->component<QAction>("miFile")->menu()->actions().at(4)->trigger();
    EXPECT_EQ(dialogs.previews, 1);
    EXPECT_EQ(window->questionnaire().saveBytes(), before);
    EXPECT_TRUE(window->currentFileName().isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(PrintTest, AFailedPrintGoesToTheErrorBox)
{
    dialogs.preview = [](PrintJob &job) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/nonexistent-folder/copy.pdf"));
        job.print(printer);
        return true;
    };
    pressCtrlP();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Stream write error.")});
}

// The PDF queue of cups-pdf, set up by scripts/cups_pdf_queue.sh.
QString cupsQueue()
{
    return qEnvironmentVariable("ANKETER_CUPS_QUEUE", QStringLiteral("AnketerPDF"));
}

// The folder where cups-pdf writes what the queue prints: by its stock
// configuration, the printing user's PDF folder.
QString cupsOutput()
{
    return qEnvironmentVariable("ANKETER_CUPS_OUT", QDir::homePath() + QStringLiteral("/PDF"));
}

TEST_F(PrintTest, PrintsThroughACupsQueue)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    const QPrinterInfo queue = QPrinterInfo::printerInfo(cupsQueue());
    if (queue.isNull())
        GTEST_SKIP() << "no CUPS queue " << str(cupsQueue())
                     << " (scripts/cups_pdf_queue.sh starts cupsd and adds it)";
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    dialogs.preview = [&](PrintJob &job) {
        QPrinter printer(queue, QPrinter::HighResolution);
        job.print(printer);
        return true;
    };
    pressCtrlP();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));

    // cups-pdf writes the file when the job has gone through the queue.
    QString produced;
    for (int tries = 0; tries < 1200 && produced.isEmpty(); ++tries) {
        QDirIterator files(cupsOutput(), {QStringLiteral("*.pdf")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            if (file.lastModified() >= started && file.size() > 0)
                produced = file.filePath();
        }
        if (produced.isEmpty())
            QThread::msleep(100);
    }
    ASSERT_FALSE(produced.isEmpty()) << "no PDF from the queue in " << str(cupsOutput());
    QThread::msleep(500); // the file is complete once cups-pdf has closed it

    // cups-pdf passes the pages through Ghostscript, which keeps their look
    // but not the fonts' map back to letters, so pdftotext cannot read them:
    // the pages come out as many as the same copy printed to a file has.
    QTemporaryDir dir;
    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    dialogs.preview = [&](PrintJob &job) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(direct);
        job.print(printer);
        return true;
    };
    pressCtrlP();
    expectInOrder(pdfText(direct), expectedLines(true));
    EXPECT_EQ(pdfText(produced).count(u'\f'), pdfText(direct).count(u'\f'));
}

} // namespace
} // namespace anketer
