// The printed copy read back as a reader meets it: the PDF's words where
// pdftotext -bbox finds them, the HTML's text with and without its
// stylesheet. Whose copy it is, on every page; dates and numbers whole; a
// person's block on one page; the Latin line on its own line.

#include "tests/support/html_problems.h"
#include "tests/support/json_fields.h"
#include "tests/support/printed_copy.h"
#include "tests/support/scratch.h"

#include "export/export_document.h"
#include "export/export_html.h"
#include "export/export_pdf.h"
#include "model/questionnaire.h"
#include "store/errors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <map>

namespace anketer {
namespace {

using testing::pdfLines;
using testing::pdfPages;
using testing::pdfWords;
using testing::popplerTool;
using testing::runTool;
using testing::sampleFields;
using testing::sampleWithRows;
using testing::Scratch;

const QString Traveller = QStringLiteral("Иванова Мария Петровна");
const QRegularExpression DateWord(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"));
// What is left of a date broken across lines: its head or its tail alone.
const QRegularExpression DatePiece(
    QStringLiteral("^(\\d\\d?|\\d\\d\\.\\d{0,2}|\\d\\d\\.\\d\\d\\.\\d{1,3}|\\.?\\d{1,3})$"));

ExportDocument documentOf(const QJsonObject &fields)
{
    Questionnaire questionnaire;
    testing::fillFromJson(questionnaire, fields);
    return exportDocument(questionnaire);
}

QString writePdf(const Scratch &scratch, const ExportDocument &document, const QString &name,
                 QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    const QString file = scratch.path(name);
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(orientation);
    pdf.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    pdf.setResolution(300);
    paintExport(document, pdf);
    return file;
}

ExportField fieldOf(const QString &label, const QString &value)
{
    ExportField field;
    field.label = label;
    field.value = value;
    return field;
}

// ---- PDF ---------------------------------------------------------------------

// Every page of a copy names its traveller beside its number, in portrait and
// landscape; the dates of a 200-row copy stand whole.
TEST(PrintedPages, EveryPageNamesTheTravellerAndNoDateIsBroken)
{
    REQUIRE_POPPLER();
    struct Case {
        const char *label;
        int rows;
        QPageLayout::Orientation orientation;
    };
    const Case cases[] = {
        {"sample, portrait", 1, QPageLayout::Portrait},
        {"200 rows, portrait", 200, QPageLayout::Portrait},
        {"200 rows, landscape", 200, QPageLayout::Landscape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Scratch scratch;
        // Portrait as anketer-cli exports it; landscape as a printer set so paints it.
        const ExportDocument document = documentOf(sampleWithRows(c.rows));
        const QString pdf = c.orientation == QPageLayout::Portrait
                                ? scratch.write(QStringLiteral("copy.pdf"), exportPdf(document))
                                : writePdf(scratch, document, "copy.pdf", c.orientation);
        const int pages = pdfPages(pdf);
        ASSERT_GT(pages, 0);
        std::map<int, int> footers;
        for (const auto &[page, line] : pdfLines(pdfWords(pdf)))
            if (line == QStringLiteral("%1 Страница %2 из %3").arg(Traveller).arg(page).arg(pages))
                ++footers[page];
        for (int page = 1; page <= pages; ++page)
            EXPECT_EQ(footers[page], 1) << "page " << page;

        int dates = 0;
        for (const testing::PdfWord &word : pdfWords(pdf)) {
            dates += DateWord.match(word.text).hasMatch();
            EXPECT_FALSE(DatePiece.match(word.text).hasMatch() && word.text.contains(u'.'))
                << word.text.toStdString() << " on page " << word.page;
        }
        // A column caption's short word is never alone on its line: "с" has a
        // neighbour on its baseline at a space's distance.
        const std::vector<testing::PdfWord> all = pdfWords(pdf);
        for (const testing::PdfWord &word : all) {
            if (word.text != u"с")
                continue;
            const bool neighbour = std::any_of(all.begin(), all.end(), [&](const auto &other) {
                return &other != &word && other.page == word.page &&
                       std::abs(other.bottom - word.bottom) < 1 &&
                       (std::abs(other.left - word.right) < 6 ||
                        std::abs(word.left - other.right) < 6);
            });
            EXPECT_TRUE(neighbour) << "a lone \"с\" on page " << word.page;
        }
        // Each list row's dates, the five dates of the fields and the date of filling.
        EXPECT_EQ(dates, c.rows * 6 + 6);

        if (c.orientation == QPageLayout::Landscape)
            continue;
        const QString info = QString::fromUtf8(runTool(popplerTool("pdfinfo"), {pdf}));
        const QString title = info.section(u'\n', 0, 0).section(u':', 1).trimmed();
        EXPECT_EQ(title, Traveller + QStringLiteral(" — Анкетные данные для виз в страны "
                                                    "Шенгенского соглашения"));
    }
}

// A block of fields that would start at a page's foot goes to the next page
// whole: the copy is laid out with more and more fields before the block, so
// that the block meets the foot of a page at every height.
TEST(PrintedPages, APersonsBlockAtAPagesFootMovesWholeToTheNextPage)
{
    REQUIRE_POPPLER();
    for (const QPageLayout::Orientation orientation :
         {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        ExportDocument document;
        document.title = QStringLiteral("Копия");
        for (int fillers = 0; fillers < 40; ++fillers) {
            ExportPage page;
            page.title = QStringLiteral("Страница%1").arg(fillers);
            ExportBlock filler;
            for (int i = 0; i < fillers; ++i)
                filler.fields.append(fieldOf(QStringLiteral("Поле"), QStringLiteral("значение")));
            page.blocks.append(filler);
            ExportBlock person;
            person.fields.append(fieldOf(QStringLiteral("Фамилия, Имя матери"),
                                         QStringLiteral("Начало%1").arg(fillers)));
            for (int i = 0; i < 5; ++i)
                person.fields.append(
                    fieldOf(QStringLiteral("Дата рождения"), QStringLiteral("01.01.1950")));
            person.fields.append(
                fieldOf(QStringLiteral("Едет с вами"), QStringLiteral("Конец%1").arg(fillers)));
            page.blocks.append(person);
            document.pages.append(page);
        }
        Scratch scratch;
        const QString pdf = writePdf(scratch, document, "blocks.pdf", orientation);
        std::map<QString, int> pageOf;
        for (const testing::PdfWord &word : pdfWords(pdf))
            pageOf[word.text] = word.page;
        int moved = 0;
        for (int fillers = 0; fillers < 40; ++fillers) {
            const QString first = QStringLiteral("Начало%1").arg(fillers);
            const QString last = QStringLiteral("Конец%1").arg(fillers);
            ASSERT_TRUE(pageOf.count(first) && pageOf.count(last)) << fillers;
            EXPECT_EQ(pageOf[first], pageOf[last]) << "the block after " << fillers << " fields";
            moved += pageOf[first] != pageOf[QStringLiteral("Страница%1").arg(fillers)];
        }
        EXPECT_GT(moved, 0) << "no block met a page's foot";
    }
}

// A copy whose list rows are made as the writers reach them writes what the
// copy of ready rows writes: the same HTML bytes, the same PDF pages word for
// word, with and without Latin lines, for hand-made rows too.
TEST(PrintedPages, RowsMadeOnDemandPrintAsReadyRows)
{
    REQUIRE_POPPLER();
    QJsonObject hostile = sampleFields();
    hostile.insert("lvFriends", QJsonArray{QJsonArray{"\u0001<b>Жук</b>"}, QJsonArray{"x"},
                                           QJsonArray{"a", "b", "c", "d", "e"}});
    struct Case {
        const char *label;
        QJsonObject fields;
        bool latin;
    };
    const Case cases[] = {
        {"sample", sampleFields(), true},
        {"sample without Latin lines", sampleFields(), false},
        {"hostile rows", hostile, true},
        {"2000 rows", sampleWithRows(2000), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Questionnaire questionnaire;
        testing::fillFromJson(questionnaire, c.fields);
        const ExportDocument ready = exportDocument(questionnaire, {.latin = c.latin});
        const ExportDocument onDemand =
            exportDocument(questionnaire, {.latin = c.latin, .rowsOnDemand = true});
        EXPECT_EQ(exportHtml(onDemand), exportHtml(ready));
        Scratch scratch;
        const auto linesOf = [&](const ExportDocument &document, const char *name) {
            return pdfLines(
                pdfWords(scratch.write(QString::fromLatin1(name), exportPdf(document))));
        };
        EXPECT_EQ(linesOf(onDemand, "on-demand.pdf"), linesOf(ready, "ready.pdf"));
    }
}

// ---- HTML --------------------------------------------------------------------

struct HtmlCell {
    QString classes;
    QString text;
};

std::vector<HtmlCell> cellsOf(const QString &html)
{
    static const QRegularExpression cell(QStringLiteral("<td(?: class=\"([^\"]*)\")?>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression latin(QStringLiteral("<div class=\"latin\".*?</div>"));
    std::vector<HtmlCell> cells;
    for (const auto &match : cell.globalMatch(html)) {
        QString text = match.captured(2);
        text.remove(latin);
        cells.push_back({match.captured(1), testing::unescaped(text)});
    }
    return cells;
}

// The HTML marks every date and number, of a list or a field, not to break and lets only a word too
// long for any column break inside itself.
TEST(PrintedHtml, DatesAndNumbersAreMarkedNotToBreakAndOnlyLongWordsBreakAnywhere)
{
    const QString html = QString::fromUtf8(exportHtml(documentOf(sampleWithRows(200))));
    EXPECT_FALSE(html.contains(u"overflow-wrap: anywhere; }\nth"));
    int dates = 0, counts = 0;
    for (const HtmlCell &cell : cellsOf(html)) {
        static const QRegularExpression number(QStringLiteral("^[\\d.]+$"));
        if (!number.match(cell.text).hasMatch())
            continue;
        dates += DateWord.match(cell.text).hasMatch();
        counts += !cell.text.contains(u'.');
        EXPECT_TRUE(cell.classes.split(QChar(u' ')).contains(u"nobreak"))
            << cell.text.toStdString();
    }
    EXPECT_EQ(dates, 200 * 6 + 5); // the lists' and the fields'
    EXPECT_GE(counts, 200 * 2);

    QJsonObject fields = sampleFields();
    const QString longWord(255, u'Ж');
    fields.insert("lbedBurnPlace", longWord + QStringLiteral(" и Москва"));
    const QString hostile = QString::fromUtf8(exportHtml(documentOf(fields)));
    EXPECT_TRUE(hostile.contains(QStringLiteral("<span class=\"long\">") + longWord +
                                 QStringLiteral("</span> и Москва")));
    EXPECT_FALSE(hostile.contains(u"<span class=\"long\">Москва"));
}

// Without its stylesheet (as some mail clients show it) and with it, the HTML
// reads each Latin line on a line of its own.
TEST(PrintedHtml, TheLatinLineIsALineOfItsOwnWithAndWithoutTheStylesheet)
{
    const QString html = QString::fromUtf8(exportHtml(documentOf(sampleFields())));
    static const QRegularExpression style(QStringLiteral("<style>.*</style>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString bare = html;
    bare.remove(style);
    ASSERT_NE(bare, html);
    for (const QString &version : {html, bare}) {
        QTextDocument document;
        document.setHtml(version);
        const QString text = document.toPlainText();
        const QStringList lines = text.split(u'\n');
        for (const char *runTogether : {"ИвановаIVANOVA", "кв. 12ul. Lenina", "СССРG. MOSKVA"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(runTogether))) << runTogether;
        for (const char *own : {"IVANOVA", "ul. Lenina, d. 5, kv. 12", "G. MOSKVA, SSSR"})
            EXPECT_TRUE(lines.contains(QString::fromUtf8(own))) << own;
    }
}

// The HTML's title and heading name the traveller; the footer that names
// them in a browser's print is a CSS string no name can break out of.
TEST(PrintedHtml, TheTitleAndEveryPrintedPageNameTheTraveller)
{
    struct Case {
        const char *label;
        QString surname;
        QString title;
    };
    const Case cases[] = {
        {"sample", "Иванова",
         Traveller + " — Анкетные данные для виз в страны Шенгенского соглашения"},
        {"no name", "", "Анкетные данные для виз в страны Шенгенского соглашения"},
        {"hostile", "\"}</style><script>x\\", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QJsonObject fields = sampleFields();
        if (c.surname.isEmpty()) {
            fields.insert("lbedSurname", "");
            fields.insert("lbedName", "");
            fields.insert("lbedPatronymic", "");
        } else {
            fields.insert("lbedSurname", c.surname);
        }
        const QByteArray bytes = exportHtml(documentOf(fields));
        EXPECT_EQ(testing::htmlProblems(bytes), QStringList());
        const QString html = QString::fromUtf8(bytes);
        const QString style =
            html.section(QStringLiteral("<style>"), 1).section(QStringLiteral("</style>"), 0, 0);
        EXPECT_FALSE(style.contains(u'<'));
        EXPECT_TRUE(style.contains(u"counter(page) \" из \" counter(pages)"));
        if (!c.title.isEmpty()) {
            EXPECT_EQ(testing::matchesOf(html, QStringLiteral("<title>(.*?)</title>")),
                      QStringList{c.title});
        }
        EXPECT_EQ(
            testing::matchesOf(html, QStringLiteral("<p class=\"traveller\">(.*?)</p>")).size(),
            c.surname.isEmpty() ? 0 : 1);
    }
}

} // namespace
} // namespace anketer
