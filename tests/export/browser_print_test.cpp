// The HTML copy printed by a browser: headless Chromium prints it to PDF on
// A4, as a person's "Save as PDF" does, and pdftotext reads the pages back.
// Skipped, with the reason, where Chromium is missing or cannot run here.

#include "tests/support/json_fields.h"
#include "tests/support/printed_copy.h"
#include "tests/support/scratch.h"

#include "export/export_document.h"
#include "export/export_html.h"
#include "model/questionnaire.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <map>

#include <unistd.h>

namespace anketer {
namespace {

using testing::pdfLines;
using testing::pdfPages;
using testing::pdfWords;
using testing::popplerTool;
using testing::sampleFields;
using testing::sampleWithRows;
using testing::Scratch;

const QString Traveller = QStringLiteral("Иванова Мария Петровна");

QString chromium()
{
    for (const char *name : {"chromium", "chromium-browser"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Prints html (a file) to pdf with Chromium, its profile, cache and home in
// scratch; returns why it could not, empty on success.
QString printWithChromium(const Scratch &scratch, const QString &html, const QString &pdf)
{
    const QString home = scratch.path(QStringLiteral("chromium-home"));
    QDir().mkpath(home);
    QStringList arguments = {QStringLiteral("--headless"),
                             QStringLiteral("--disable-gpu"),
                             QStringLiteral("--no-first-run"),
                             QStringLiteral("--disable-background-networking"),
                             QStringLiteral("--disable-component-update"),
                             QStringLiteral("--disable-sync"),
                             QStringLiteral("--user-data-dir=") + home + QStringLiteral("/profile"),
                             QStringLiteral("--no-pdf-header-footer"),
                             QStringLiteral("--print-to-pdf=") + pdf};
    // Chromium's sandbox refuses to run as root; an ordinary user keeps it.
    if (geteuid() == 0)
        arguments.append(QStringLiteral("--no-sandbox"));
    arguments.append(QUrl::fromLocalFile(html).toString());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    process.setProcessEnvironment(environment);
    process.start(chromium(), arguments);
    if (!process.waitForStarted(-1))
        return QStringLiteral("chromium does not start: ") + process.errorString();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        QFileInfo(pdf).size() == 0)
        return QStringLiteral("chromium cannot print here: ") +
               QString::fromLocal8Bit(process.readAllStandardError()).right(400);
    return {};
}

QByteArray htmlOf(const QJsonObject &fields)
{
    Questionnaire questionnaire;
    testing::fillFromJson(questionnaire, fields);
    return exportHtml(exportDocument(questionnaire));
}

// In a browser's A4 print of the sample and of a 200-row copy, with and
// without the stylesheet: no date or word cut, the traveller and "Страница N
// из M" at the foot of every page (styled), each parent's block on one page,
// and the Latin line on a line of its own.
TEST(BrowserPrint, ChromiumPrintsWholeDatesWordsAndBlocksAndNamesEveryPage)
{
    REQUIRE_POPPLER();
    if (chromium().isEmpty())
        GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
    struct Case {
        const char *label;
        int rows;
        bool styled;
    };
    const Case cases[] = {
        {"sample", 1, true},
        {"200 rows", 200, true},
        {"200 rows without the stylesheet", 200, false},
    };
    static const QRegularExpression style(QStringLiteral("<style>.*</style>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Scratch scratch;
        QString html = QString::fromUtf8(htmlOf(sampleWithRows(c.rows)));
        if (!c.styled)
            html.remove(style);
        const QString file = scratch.write(QStringLiteral("copy.html"), html.toUtf8());
        const QString pdf = scratch.path(QStringLiteral("copy.pdf"));
        const QString failure = printWithChromium(scratch, file, pdf);
        if (!failure.isEmpty())
            GTEST_SKIP() << failure.toStdString();

        const std::vector<testing::PdfWord> words = pdfWords(pdf);
        std::map<QString, int> count;
        std::map<QString, int> pageOf;
        for (const testing::PdfWord &word : words) {
            ++count[word.text];
            pageOf.emplace(word.text, word.page);
        }
        // Every date whole, every word of a list whole.
        EXPECT_EQ(count[QStringLiteral("01.01.1950")], c.rows);
        EXPECT_EQ(count[QStringLiteral("01.02.2010")], c.rows);
        EXPECT_EQ(count[QStringLiteral("туристическая")], c.rows);
        EXPECT_EQ(count[QStringLiteral("Кузнецова")], 2 * c.rows);
        for (const testing::PdfWord &word : words) {
            static const QRegularExpression piece(
                QStringLiteral("^(\\d\\d\\.\\d\\d\\.\\d{1,3}|\\d\\d\\.\\d{1,2}\\.?|туристическ\\w*|"
                               "Пребыва)$"));
            EXPECT_FALSE(piece.match(word.text).hasMatch() && word.text != u"туристическая")
                << word.text.toStdString() << " on page " << word.page;
        }
        const std::vector<std::pair<int, QString>> lines = pdfLines(words);
        // Each parent's block on one page: the name, the dates, the address.
        const auto pageWith = [&](const char *start) {
            for (const auto &[page, line] : lines)
                if (line.startsWith(QString::fromUtf8(start)))
                    return page;
            return 0;
        };
        EXPECT_NE(pageWith("Фамилия, Имя отца"), 0);
        EXPECT_EQ(pageWith("Фамилия, Имя отца"), pageOf[QStringLiteral("14.01.2004")]);
        EXPECT_NE(pageWith("Фамилия, Имя матери"), 0);
        EXPECT_EQ(pageWith("Фамилия, Имя матери"), pageOf[QStringLiteral("Советская,")]);

        bool latinAlone = false;
        for (const auto &[page, line] : lines) {
            EXPECT_FALSE(line.contains(u"ИвановаIVANOVA")) << line.toStdString();
            latinAlone = latinAlone || line == u"IVANOVA";
        }
        EXPECT_TRUE(latinAlone);
        if (!c.styled)
            continue;
        const int pages = pdfPages(pdf);
        std::map<int, int> footers;
        for (const auto &[page, line] : lines) {
            const QString number = QStringLiteral("Страница %1 из %2").arg(page).arg(pages);
            footers[page] += line.startsWith(Traveller) && line.endsWith(number);
        }
        for (int page = 1; page <= pages; ++page)
            EXPECT_EQ(footers[page], 1) << "page " << page << " of " << pages;
    }
}

} // namespace
} // namespace anketer
