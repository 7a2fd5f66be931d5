// Printing from the window: File → Печать... with the preview answered from a
// script, through a real CUPS queue of cups-pdf on a scheduler of the test's
// own, and to a PDF file, the pages read back with pdftotext.

#include "tests/gui/window_fixture.h"

#include "tests/support/cp1251.h"
#include "tests/support/cups_scheduler.h"
#include "tests/support/hostile_files.h"

#include "gui/main_window.h"
#include "gui/print_command.h"
#include "gui/print_preview_dialog.h"
#include "gui/qt_dialogs.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <vector>

namespace anketer {
namespace {

using testing::str;
using testing::typeText;

// No print dialog or printer list of these tests reaches the machine's CUPS:
// CUPS_SERVER names the socket of the tests' own scheduler from the start.
[[maybe_unused]] const bool privateCupsServer = (testing::cupsFolder(), true);

// The preview answered by a function standing in for the user; the other
// dialogs are not expected.
class PrintDialogs final : public testing::NoFileOrQuestionDialogs {
public:
    std::function<bool(PrintJob &)> preview;
    int previews = 0;
    QStringList errors;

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
        window = std::make_unique<MainWindow>(dialogs);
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

    // Ctrl+P opens the program's own preview, and script acts in it as the
    // user would once it shows; the dialog is closed after, if still open.
    // Returns what the preview returned; a failure it throws goes to the
    // window's error guard.
    void previewWith(const std::function<void(PrintPreviewDialog &)> &script)
    {
        dialogs.preview = [&](PrintJob &job) {
            QTimer::singleShot(0, window.get(), [&] {
                auto *dialog =
                    qobject_cast<PrintPreviewDialog *>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr) << "no preview";
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                script(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            });
            return previewed = QtDialogs().printPreview(job, window.get());
        };
        pressCtrlP();
    }

    // The window holding a questionnaire with rows rows in its friends' list.
    void openRows(int rows)
    {
        const QString path = scratch.filePath(QStringLiteral("rows.sha"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::rowsFile(rows, testing::friendRowRecord()));
        file.close();
        window->openFile(path);
    }

    // The printer of the preview writes to the PDF file out.
    static void printTo(PrintPreviewDialog &dialog, const QString &out)
    {
        dialog.choosePrinter = [out](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            return true;
        };
    }

    PrintDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir scratch;
    bool previewed = false;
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
                                  "&Печать...", "&Восстановить...", "Прове&рить анкету...",
                                  "Анкета члена &семьи...", "-",
                                  "Вы&ход"}));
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

QString pdfInfo(const QString &pdf)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption);
    return pages.match(pdfInfo(pdf)).captured(1).toInt();
}

TEST_F(PrintTest, ThePreviewShowsTheFirstPageWithoutPaintingTheLast)
{
    openRows(2000);
    const QByteArray before = window->questionnaire().saveBytes();
    previewWith([](PrintPreviewDialog &dialog) {
        ASSERT_GT(dialog.pageCount(), 20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.pagePainted(0); }));
        EXPECT_FALSE(dialog.pagePainted(dialog.pageCount() - 1));
        EXPECT_FALSE(dialog.pagePainted(dialog.pageCount() / 2));

        // Scrolled to the end, the last page is painted when it shows.
        auto *pages = dialog.findChild<QAbstractScrollArea *>(QStringLiteral("pages"));
        ASSERT_NE(pages, nullptr);
        pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->maximum());
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.pagePainted(dialog.pageCount() - 1); }));
        EXPECT_FALSE(dialog.pagePainted(dialog.pageCount() / 2));

        // Closing it prints nothing.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnClose")),
                          Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(dialogs.previews, 1);
    EXPECT_FALSE(previewed);
    EXPECT_EQ(window->questionnaire().saveBytes(), before);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

// Tab goes through the preview as its controls are shown, the pages last,
// which a screen reader calls by name with their count; F7, which the
// check's line names, closes the preview and shows the findings.
TEST_F(PrintTest, ThePreviewsTabOrderFollowsTheScreenAndF7ShowsTheFindings)
{
    previewWith([](PrintPreviewDialog &dialog) {
        auto *pages = dialog.findChild<QAbstractScrollArea *>(QStringLiteral("pages"));
        ASSERT_NE(pages, nullptr);
        QStringList order;
        QWidget *at = dialog.findChild<QPushButton *>(QStringLiteral("btnPrint"));
        at->setFocus();
        for (int step = 0; step < 5; ++step) {
            order.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(order, (QStringList{u"btnPrint"_qs, u"btnPageSetup"_qs, u"chbxPrintLatin"_qs,
                                      u"btnClose"_qs, u"pages"_qs}));
        EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton *>(u"btnPrint"_qs))
            << "the cycle starts again";
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(pages);
        // Called by the page shown and what it prints (its Latin lines, the
        // same values again, left out), the count as the description.
        const QString shown = QStringLiteral("Страница 1 из %1. ").arg(dialog.pageCount());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return face->text(QAccessible::Name).startsWith(shown);
        })) << str(face->text(QAccessible::Name));
        EXPECT_EQ(face->text(QAccessible::Name), dialog.pagesName());
        for (const QString &line : expectedLines(false)) {
            EXPECT_TRUE(dialog.pagesName().contains(line)) << str(line);
        }
        EXPECT_TRUE(dialog.pagesName().contains(u"Фамилия: Щукина"_qs)) << str(dialog.pagesName());
        EXPECT_EQ(face->text(QAccessible::Description),
                  QStringLiteral("Страниц: %1").arg(dialog.pageCount()));
        // Scrolled to the last page, they are called by it.
        pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->maximum());
        EXPECT_TRUE(dialog.pagesName().startsWith(
            QStringLiteral("Страница %1 из %1").arg(dialog.pageCount())))
            << str(dialog.pagesName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(previewed);
    QWidget *findings = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        findings = window->findChild<QWidget *>(u"fmFindings"_qs);
        return findings && findings->isVisible();
    })) << "F7 in the preview shows the findings";
}

// The page count reads as still counting until the idle-time layout knows it.
TEST_F(PrintTest, ThePreviewsPageCountReadsAsCountingUntilItIsKnown)
{
    openRows(2000);
    previewWith([](PrintPreviewDialog &dialog) {
        QLabel *count = nullptr;
        const auto labels = dialog.findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (label->text().startsWith(u"Страниц:"))
                count = label;
        ASSERT_NE(count, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !count->text().endsWith(u"считается…"); }));
        EXPECT_EQ(count->text(), QStringLiteral("Страниц: %1").arg(dialog.pageCount()));
        // Set up anew, it counts again from the first page.
        dialog.setUpPage = [](QPrinter &printer, QWidget *) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPageSetup")),
                          Qt::LeftButton);
        EXPECT_EQ(count->text(), QStringLiteral("Страниц: считается…"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !count->text().endsWith(u"считается…"); }));
        EXPECT_EQ(count->text(), QStringLiteral("Страниц: %1").arg(dialog.pageCount()));
    });
}

// The preview opens within the screen, as wide as a page where the screen
// has room, as high as the screen allows.
TEST_F(PrintTest, ThePreviewFitsTheScreenItOpensOn)
{
    previewWith([&](PrintPreviewDialog &dialog) {
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(dialog.frameGeometry()))
            << dialog.frameGeometry().width() << " x " << dialog.frameGeometry().height()
            << " on a screen of " << area.width() << " x " << area.height();
        EXPECT_EQ(dialog.width(), std::min(760, area.width() - 16));
        EXPECT_LE(dialog.height(), 900);
    });
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

// A copy printed to a PDF file says where it went once the preview has
// closed; a preview closed without printing says nothing.
TEST_F(PrintTest, APrintToAPdfFileNamesTheFileInTheStatusBar)
{
    const QString out = scratch.filePath(QStringLiteral("копия.pdf"));
    const struct {
        const char *what;
        bool print;
        QString message;
    } cases[] = {
        {"closed without printing", false, QString()},
        {"printed to a file", true,
         QStringLiteral("Анкета напечатана в файл ") + QDir::toNativeSeparators(out)},
    };
    auto *bar = window->component<QStatusBar>("sbInfo");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bar->clearMessage();
        dialogs.preview = [&](PrintJob &job) {
            if (!c.print)
                return false;
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            return job.print(printer);
        };
        pressCtrlP();
        EXPECT_EQ(str(bar->currentMessage()), str(c.message));
    }
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

TEST_F(PrintTest, PrintingFromThePreviewPrintsEveryPageAsSetUp)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
    openRows(300);
    const QString out = scratch.filePath(QStringLiteral("preview.pdf"));
    int portrait = 0, landscape = 0;
    previewWith([&](PrintPreviewDialog &dialog) {
        portrait = dialog.pageCount();
        // Landscape pages hold fewer rows: the copy is laid out again.
        dialog.setUpPage = [](QPrinter &printer, QWidget *) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPageSetup")),
                          Qt::LeftButton);
        landscape = dialog.pageCount();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.pagePainted(0); }));
        printTo(dialog, out);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPrint")),
                          Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(previewed);
    EXPECT_GT(portrait, 5);
    EXPECT_GT(landscape, portrait);
    const QString info = pdfInfo(out);
    EXPECT_EQ(pdfPageCount(out), landscape);
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << str(info);
    EXPECT_TRUE(pdfText(out).contains(QStringLiteral("Страница %1 из %1").arg(landscape)));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

// Printing from the preview shows its progress page by page while the window
// answers; Cancel (the parameter) stops it, keeps the preview open and leaves
// no unfinished file.
class PrintProgressTest : public PrintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintProgressTest, ShowsEachPageAndCancelLeavesNoUnfinishedFile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
    const bool cancel = GetParam();
    openRows(300);
    const QString out = scratch.filePath(QStringLiteral("copy.pdf"));
    int count = 0;
    QStringList labels;
    bool stillOpen = false;
    previewWith([&](PrintPreviewDialog &dialog) {
        count = dialog.pageCount();
        dialog.progressDelay = 0;
        printTo(dialog, out);
        // What the user sees between two pages, and the Cancel button.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *progress = dialog.findChild<QProgressDialog *>(u"pdPrinting"_qs);
            if (progress == nullptr || !progress->isVisible())
                return;
            const QString label = progress->labelText();
            if (labels.isEmpty() || labels.back() != label)
                labels.append(label);
            if (cancel && labels.size() == 2)
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        });
        watch.start();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPrint")),
                          Qt::LeftButton);
        stillOpen = dialog.isVisible();
    });
    ASSERT_GT(count, 5);
    ASSERT_GE(labels.size(), 2);
    EXPECT_EQ(labels.front(), QStringLiteral("Печать страницы 1 из %1…").arg(count));
    EXPECT_EQ(stillOpen, cancel);
    if (cancel) {
        EXPECT_LT(labels.size(), count);
        EXPECT_FALSE(QFileInfo::exists(out));
    } else {
        EXPECT_EQ(labels.back(), QStringLiteral("Печать страницы %1 из %1…").arg(count));
        EXPECT_EQ(pdfPageCount(out), count);
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(ToTheEndOrCancelled, PrintProgressTest, ::testing::Bool());

// The text the preview shows of its page count.
QString shownCount(const PrintPreviewDialog &dialog)
{
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text().startsWith(u"Страниц:"_qs))
            return label->text();
    return QString();
}

// "Страниц: N" follows the pages as laid out: at first, after the page setup
// and after the Latin check box; a printer dialog cancelled prints nothing and
// leaves the preview open.
TEST_F(PrintTest, ThePreviewCountsItsPagesAndACancelledPrinterDialogPrintsNothing)
{
    // Rows in Russian, each with its Latin line.
    const QString path = scratch.filePath(QStringLiteral("russian.sha"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing::rowsFile(
        300, testing::recordBytes("lvFriends", "TListView",
                                  testing::shortString(testing::cp1251(u"Петров"_qs)))));
    file.close();
    window->openFile(path);
    const QString out = scratch.filePath(QStringLiteral("never.pdf"));
    std::vector<int> counts;
    previewWith([&](PrintPreviewDialog &dialog) {
        const auto expectCount = [&] {
            counts.push_back(dialog.pageCount());
            EXPECT_EQ(shownCount(dialog), QStringLiteral("Страниц: %1").arg(dialog.pageCount()));
        };
        expectCount();
        dialog.setUpPage = [](QPrinter &printer, QWidget *) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPageSetup")),
                          Qt::LeftButton);
        expectCount();
        QTest::mouseClick(dialog.findChild<QCheckBox *>(QStringLiteral("chbxPrintLatin")),
                          Qt::LeftButton);
        expectCount();

        bool asked = false;
        dialog.choosePrinter = [&](QPrinter &printer, QWidget *) {
            asked = true;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            return false; // the user cancels
        };
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPrint")),
                          Qt::LeftButton);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(dialog.isVisible());
    });
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_GT(counts[1], counts[0]); // landscape pages hold fewer rows
    EXPECT_LT(counts[2], counts[1]); // and fewer again with the Latin lines
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
}

TEST_F(PrintTest, ThePreviewsCheckBoxLeavesTheLatinLinesOut)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    const QString out = scratch.filePath(QStringLiteral("bare.pdf"));
    previewWith([&](PrintPreviewDialog &dialog) {
        auto *latin = dialog.findChild<QCheckBox *>(QStringLiteral("chbxPrintLatin"));
        ASSERT_NE(latin, nullptr);
        EXPECT_TRUE(latin->isChecked());
        QTest::mouseClick(latin, Qt::LeftButton);
        EXPECT_FALSE(latin->isChecked());
        printTo(dialog, out);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPrint")),
                          Qt::LeftButton);
    });
    EXPECT_TRUE(previewed);
    const QString text = pdfText(out);
    expectInOrder(text, expectedLines(false));
    EXPECT_FALSE(text.contains(QStringLiteral("SHCHUKINA")));
    EXPECT_FALSE(text.contains(QStringLiteral("ICAO")));
}

TEST_F(PrintTest, AFailedPrintFromThePreviewGoesToTheErrorBox)
{
    previewWith([](PrintPreviewDialog &dialog) {
        printTo(dialog, QStringLiteral("/nonexistent-folder/copy.pdf"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPrint")),
                          Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Stream write error.")});
}

TEST_F(PrintTest, PrintsThroughACupsQueue)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    const testing::CupsScheduler cups;
    if (!cups.running())
        GTEST_SKIP() << "no CUPS scheduler of the test's own: " << str(cups.why());
    const QPrinterInfo queue =
        QPrinterInfo::printerInfo(QString::fromLatin1(testing::CupsScheduler::Queue));
    ASSERT_FALSE(queue.isNull()) << "the queue is not seen\n" << str(cups.log());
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
        QDirIterator files(cups.output(), {QStringLiteral("*.pdf")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            if (file.lastModified() >= started && file.size() > 0)
                produced = file.filePath();
        }
        if (produced.isEmpty())
            QThread::msleep(100);
    }
    ASSERT_FALSE(produced.isEmpty()) << "no PDF from the queue in " << str(cups.output()) << "\n"
                                     << str(cups.log());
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
