// The pages of the printable copy: a list's header row at the top of every
// page the list reaches and nowhere else, no row split across pages, each row
// once and in order, read back from the PDF with poppler's pdftotext: the
// words of each page and where they stand.

#include "tests/support/printed_copy.h"
#include "tests/support/scratch.h"

#include "export/export_document.h"
#include "export/export_pdf.h"
#include "export/paginator.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>

namespace anketer {
namespace {

using testing::pdfPages;
using testing::popplerTool;
using testing::runTool;
using testing::Scratch;

const QString HeaderCaption = QStringLiteral("Кол-во детей");
const QString AfterList = QStringLiteral("Значение после списка");

QString number(int row)
{
    return QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0'));
}

// A row whose spouse's cell takes more than a line; far down a long list, past
// the rows measured first.
bool isLongRow(int row)
{
    return row % 97 == 0;
}

QString spouseOf(int row)
{
    const QString spouse = QStringLiteral("Супруг-") + number(row);
    return isLongRow(row) ? spouse + QStringLiteral(" Константинопольский Александр Владимирович")
                          : spouse;
}

// A page of fields, a list of rows rows with its Latin lines (a long row among
// them now and then), and a page of fields after it.
ExportDocument documentWithList(int rows)
{
    ExportDocument document;
    document.title = QStringLiteral("Анкетные данные");
    document.date = {QStringLiteral("Дата заполнения"), QStringLiteral("01.02.2024"), {}};
    document.latinNote = LatinNote;
    ExportPage first{QStringLiteral("Информация"), QStringLiteral("Персональная информация"), {}};
    first.blocks.append(
        {QStringLiteral("Ф.И.О."),
         {{QStringLiteral("Фамилия"), QStringLiteral("Иванова"), QStringLiteral("IVANOVA")}},
         std::nullopt});
    ExportTable list;
    list.columns = {QStringLiteral("Фамилия, Имя"), QStringLiteral("Дата рождения"),
                    QStringLiteral("Супруг"), HeaderCaption};
    list.widths = {180, 90, 150, 60};
    list.centred = {false, true, false, true};
    for (int row = 1; row <= rows; ++row) {
        list.rows.append({QStringLiteral("Ребенок-") + number(row), QStringLiteral("01.02.2010"),
                          spouseOf(row), QStringLiteral("1")});
        list.latinRows.append({QStringLiteral("REBENOK-") + number(row),
                               {},
                               QStringLiteral("Suprug-") + number(row),
                               {}});
    }
    ExportPage children{QStringLiteral("Дети"), {}, {}};
    children.blocks.append({QStringLiteral("Дети"), {}, list});
    ExportPage after{QStringLiteral("Прочее"), {}, {}};
    after.blocks.append({{}, {{QStringLiteral("Поле"), AfterList, {}}}, std::nullopt});
    document.pages = {first, children, after};
    return document;
}

QSizeF a4Printable()
{
    return printableUnits(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
}

struct Word {
    QString text;
    double top;
};

// The words of each page of the PDF, with the top of each.
QList<QList<Word>> pageWords(const QByteArray &pdf, const Scratch &scratch)
{
    const QString file = scratch.path(QStringLiteral("copy.pdf"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    const QString boxes =
        QString::fromUtf8(runTool(popplerTool("pdftotext"), {QStringLiteral("-bbox"), file, "-"}));
    QList<QList<Word>> pages;
    for (const QString &page : boxes.split(QStringLiteral("<page ")).mid(1)) {
        QList<Word> words;
        for (const auto &match : word.globalMatch(page))
            words.append({match.captured(2), match.captured(1).toDouble()});
        pages.append(words);
    }
    EXPECT_EQ(pages.size(), pdfPages(file));
    return pages;
}

// The words of a page as one text.
QString textOf(const QList<Word> &words)
{
    QStringList texts;
    for (const Word &word : words)
        texts.append(word.text);
    return texts.join(u' ');
}

class PaginatorTest : public ::testing::TestWithParam<int> {};

TEST_P(PaginatorTest, TheHeaderTopsEveryPageOfTheListAndEachRowStandsWholeOnce)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    const int rows = GetParam();
    const ExportDocument document = documentWithList(rows);
    Scratch scratch;
    const QList<QList<Word>> pages = pageWords(exportPdf(document), scratch);

    // The same copy is laid out in as many pages each time, and the footer
    // counts them.
    const int count = Paginator(document, a4Printable()).pageCount();
    EXPECT_EQ(Paginator(document, a4Printable()).pageCount(), count);
    ASSERT_EQ(pages.size(), count);

    static const QRegularExpression cell(
        QStringLiteral("^(Ребенок|REBENOK|Супруг|Suprug)-(\\d{4})$"));
    QList<int> seen;
    int pagesOfTheList = 0;
    // From a row's top to the next row's, for the rows of one line and the long ones.
    QList<double> shortRows, longRows;
    for (int page = 0; page < count; ++page) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(page + 1).toStdString());
        const QList<Word> &words = pages[page];
        EXPECT_TRUE(
            textOf(words).contains(QStringLiteral("Страница %1 из %2").arg(page + 1).arg(count)));
        // Each row's name and where it stands; the tops of its other cells
        // and of its Latin lines.
        std::map<int, double> rowTops;
        std::map<int, QList<double>> cellTops;
        QList<double> headers;
        for (const Word &word : words) {
            if (word.text == u"Кол-во")
                headers.append(word.top);
            const auto match = cell.match(word.text);
            if (!match.hasMatch())
                continue;
            const int row = match.captured(2).toInt();
            if (match.captured(1) == u"Ребенок") {
                EXPECT_EQ(rowTops.count(row), 0u) << "twice on the page: " << row;
                rowTops[row] = word.top;
            } else {
                cellTops[row].append(word.top);
            }
        }
        if (rowTops.empty()) {
            // Only a list without rows shows its header with none under it.
            EXPECT_EQ(headers.size(), rows == 0 && textOf(words).contains(NoRowsNote) ? 1 : 0);
            EXPECT_TRUE(cellTops.empty());
            continue;
        }
        ++pagesOfTheList;
        // The header once on the page, above its first row.
        ASSERT_EQ(headers.size(), 1);
        EXPECT_LT(headers.first(), rowTops.begin()->second);
        double previous = headers.first();
        for (const auto &[row, top] : rowTops) {
            seen.append(row);
            // Rows go down the page in their order...
            EXPECT_GT(top, previous) << row;
            previous = top;
            // ...each whole: its spouse's cell and both Latin lines on the
            // same page, from its top to the next row's.
            const auto next = rowTops.upper_bound(row);
            if (next != rowTops.end())
                (isLongRow(row) ? longRows : shortRows).append(next->second - top);
            ASSERT_EQ(cellTops[row].size(), 3) << row;
            for (const double cellTop : cellTops[row]) {
                EXPECT_GE(cellTop, top - 0.5) << row;
                if (next != rowTops.end()) {
                    EXPECT_LT(cellTop, next->second) << row;
                }
            }
        }
    }
    QList<int> all;
    for (int row = 1; row <= rows; ++row)
        all.append(row);
    EXPECT_EQ(seen, all); // each row once, in order
    // A long row stands taller than any row of one line.
    if (!longRows.isEmpty()) {
        EXPECT_GT(*std::min_element(longRows.begin(), longRows.end()),
                  *std::max_element(shortRows.begin(), shortRows.end()) + 1);
    }
    if (rows > 100) {
        EXPECT_GT(pagesOfTheList, 2);
    }
    QString whole;
    for (const QList<Word> &words : pages)
        whole += textOf(words) + u' ';
    EXPECT_EQ(whole.count(NoRowsNote), rows == 0 ? 1 : 0);
    EXPECT_TRUE(textOf(pages.last()).contains(AfterList));
}

INSTANTIATE_TEST_SUITE_P(Rows, PaginatorTest, ::testing::Values(0, 1, 40, 2000));

// A text taller than a page (a hand-made file can hold one) goes on over the
// pages after it, and what follows it still comes.
TEST(Paginator, ABlockTallerThanAPageGoesOnOverTheNextPages)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    ExportDocument document = documentWithList(3);
    QString huge;
    for (int word = 0; word < 6000; ++word)
        huge += QStringLiteral("слово%1 ").arg(word);
    document.pages.first().blocks.first().fields.first().value = huge;
    const int count = Paginator(document, a4Printable()).pageCount();
    EXPECT_GT(count, 3);
    Scratch scratch;
    const QList<QList<Word>> pages = pageWords(exportPdf(document), scratch);
    ASSERT_EQ(pages.size(), count);
    // Each word once: a page shows only the lines that begin on it.
    QString whole;
    for (const QList<Word> &words : pages)
        whole += textOf(words) + u' ';
    for (const int word : {0, 1, 2500, 5999})
        EXPECT_EQ(whole.count(QStringLiteral("слово%1 ").arg(word)), 1) << word;
    EXPECT_TRUE(textOf(pages.last()).contains(AfterList));
}

// A paint device that keeps each text drawn on it, with the page position
// (in the painter's Units) of its baseline and its font.
class TextRecorder final : public QPaintDevice {
public:
    struct Text {
        QString text;
        qreal baseline;
        QFont font;
    };
    std::vector<Text> texts;

    TextRecorder() : m_engine(*this) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 20000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1200;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1000;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(TextRecorder &recorder) : QPaintEngine(AllFeatures), m_recorder(recorder) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        // A line may come in several items (a run of each script): those
        // on one baseline, each where the one before ended, are one text.
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QPointF at = painter()->transform().map(p);
            auto &texts = m_recorder.texts;
            if (!texts.empty() && texts.back().baseline == at.y() && std::abs(m_end - at.x()) < 1)
                texts.back().text += item.text();
            else
                texts.push_back({item.text(), at.y(), item.font()});
            m_end = painter()->transform().map(p + QPointF(item.width(), 0)).x();
        }
        Type type() const override { return User; }

    private:
        TextRecorder &m_recorder;
        qreal m_end = 0;
    };
    mutable Engine m_engine;
};

// The texts painted on each page of pages.
std::vector<std::vector<TextRecorder::Text>> paintedTexts(const Paginator &pages)
{
    std::vector<std::vector<TextRecorder::Text>> all;
    for (int page = 0; pages.hasPage(page); ++page) {
        TextRecorder recorder;
        QPainter painter(&recorder);
        pages.paint(painter, page);
        painter.end();
        all.push_back(std::move(recorder.texts));
    }
    return all;
}

// How many times each word of the texts painted on pages was painted.
std::map<QString, int> wordCounts(const std::vector<std::vector<TextRecorder::Text>> &pages)
{
    std::map<QString, int> counts;
    for (const auto &page : pages)
        for (const TextRecorder::Text &text : page)
            for (const QString &word : text.text.split(u' ', Qt::SkipEmptyParts))
                ++counts[word];
    return counts;
}

// A text taller than a page whose part on a page ends exactly where one of
// its lines begins: that line goes on the next page and on it alone. The
// page height is narrowed down to where the first line of the second page
// moves up onto the first, on either side of which every word is printed
// once.
TEST(Paginator, ALineBeginningAtAPagesFootIsPrintedOnlyOnTheNextPage)
{
    ExportDocument document = documentWithList(0);
    QString huge;
    for (int word = 0; word < 1500; ++word)
        huge += QStringLiteral("w%1 ").arg(word);
    document.pages.first().blocks.first().fields.first().value = huge;
    const QSizeF a4 = a4Printable();
    const auto pagesAt = [&](qreal height) {
        return paintedTexts(Paginator(document, QSizeF(a4.width(), height)));
    };
    const auto whole = pagesAt(a4.height());
    ASSERT_GT(whole.size(), 1u);
    // The first word of the second page, and the line height, from page 1.
    QString moving;
    for (const TextRecorder::Text &text : whole[1])
        if (text.text.startsWith(u'w') && moving.isEmpty())
            moving = text.text.section(u' ', 0, 0);
    ASSERT_FALSE(moving.isEmpty());
    std::vector<qreal> baselines;
    for (const TextRecorder::Text &text : whole[0])
        if (text.text.startsWith(u'w'))
            baselines.push_back(text.baseline);
    ASSERT_GT(baselines.size(), 2u);
    const qreal lineHeight = baselines[1] - baselines[0];
    const auto onFirstPage = [&](qreal height) {
        const Paginator pages(document, QSizeF(a4.width(), height));
        TextRecorder recorder;
        QPainter painter(&recorder);
        pages.paint(painter, 0);
        painter.end();
        return wordCounts({recorder.texts}).count(moving) > 0;
    };
    qreal below = a4.height(), above = a4.height() + 2 * lineHeight;
    ASSERT_FALSE(onFirstPage(below));
    ASSERT_TRUE(onFirstPage(above));
    while (std::nextafter(below, above) < above) {
        const qreal middle = below + (above - below) / 2;
        if (middle <= below || middle >= above)
            break;
        (onFirstPage(middle) ? above : below) = middle;
    }
    for (const qreal height : {below, above}) {
        const auto counts = wordCounts(pagesAt(height));
        for (int word = 0; word < 1500; ++word) {
            const auto found = counts.find(QStringLiteral("w%1").arg(word));
            EXPECT_EQ(found == counts.end() ? 0 : found->second, 1)
                << "w" << word << " at a page height of " << height;
        }
    }
}

// Pages of paginator painted into a PDF of its own, each page as soon as the
// paginator has it; returns the PDF's bytes.
QByteArray paintedAsAsked(const Paginator &pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    pdf.setResolution(300);
    QPainter painter(&pdf);
    const qreal scale = pdf.logicalDpiY() / Paginator::Units;
    painter.scale(scale, scale);
    for (int page = 0; pages.hasPage(page); ++page) {
        if (page > 0)
            pdf.newPage();
        pages.paint(painter, page);
    }
    painter.end();
    return buffer.data();
}

class LazyPaginatorTest : public ::testing::TestWithParam<int> {};

// Laid out as far as each page asked for, the copy has exactly the pages of
// the whole layout: the same words on each, the page count aside, which a
// page painted before the copy was counted reads as "…".
TEST_P(LazyPaginatorTest, LaysOutThePagesOfTheWholeLayoutAsFarAsAsked)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    const int rows = GetParam();
    ExportDocument document = documentWithList(rows);
    document.traveller = QStringLiteral("Иванова Мария");
    const Paginator whole(document, a4Printable());
    const int count = whole.pageCount();

    const Paginator lazy(document, a4Printable());
    ASSERT_TRUE(lazy.hasPage(0));
    // The first page costs the first page.
    EXPECT_LE(lazy.pagesLaidOut(), 2);
    EXPECT_EQ(lazy.counted(), count == 1);
    Scratch scratch;
    const QList<QList<Word>> asked = pageWords(paintedAsAsked(lazy), scratch);
    EXPECT_TRUE(lazy.counted());
    EXPECT_EQ(lazy.pageCount(), count);
    const QList<QList<Word>> all = pageWords(paintedAsAsked(whole), scratch);
    ASSERT_EQ(asked.size(), count);
    ASSERT_EQ(all.size(), count);
    static const QRegularExpression total(QStringLiteral("из (\\d+|…)$"));
    for (int page = 0; page < count; ++page) {
        const QString lazyText = textOf(asked[page]).remove(total);
        const QString wholeText = textOf(all[page]).remove(total);
        EXPECT_EQ(lazyText, wholeText) << "page " << page + 1;
        EXPECT_TRUE(wholeText.endsWith(QStringLiteral("Страница %1 ").arg(page + 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LazyPaginatorTest, ::testing::Values(0, 1, 40, 2000));

// Texts taller than a page one after the other: one that begins at the top
// of a page starts there, with no blank page before it, and every page holds
// more than its footer ("Страница N из M").
TEST(Paginator, ABlockTallerThanAPageAtAPageTopMakesNoBlankPage)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    ExportDocument document = documentWithList(0);
    auto &fields = document.pages.first().blocks.first().fields;
    for (const int words : {5000, 7000, 4000}) {
        QString huge;
        for (int word = 0; word < words; ++word)
            huge += QStringLiteral("w%1x%2 ").arg(words).arg(word);
        fields.append({QStringLiteral("Текст"), huge, {}});
    }
    Scratch scratch;
    const QList<QList<Word>> pages = pageWords(exportPdf(document), scratch);
    ASSERT_EQ(pages.size(), Paginator(document, a4Printable()).pageCount());
    for (qsizetype page = 0; page < pages.size(); ++page)
        EXPECT_GT(pages[page].size(), 4)
            << "page " << page + 1 << ": " << textOf(pages[page]).toStdString();
}

// The page of the copy each of words stands on first (-1 where on none).
QList<int> pagesOf(const QList<QList<Word>> &pages, const QStringList &words)
{
    QList<int> found(words.size(), -1);
    for (qsizetype page = pages.size() - 1; page >= 0; --page)
        for (const Word &word : pages[page])
            if (const qsizetype at = words.indexOf(word.text); at >= 0)
                found[at] = int(page);
    return found;
}

// A copy whose first page holds the given number of short fields, to bring
// what a next page adds down a short page step by step.
ExportDocument fieldsBefore(int fields)
{
    ExportDocument document;
    document.title = QStringLiteral("Анкетные данные");
    document.date = {QStringLiteral("Дата заполнения"), QStringLiteral("01.02.2024"), {}};
    ExportPage first{QStringLiteral("Информация"), {}, {}};
    ExportBlock filler;
    for (int field = 0; field < fields; ++field)
        filler.fields.append({QStringLiteral("Поле"), QStringLiteral("значение"), {}});
    first.blocks.append(filler);
    document.pages = {first};
    return document;
}

// A page's title, its subtitle and a block's caption after fields enough to
// bring them to each height of a short page in turn: wherever they fall, they
// stand on the page of the first line they introduce, none of them left
// alone at the foot of the page before.
TEST(Paginator, HeadingsAtAPageFootMoveWithTheirFirstLine)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    const QSizeF printable(a4Printable().width(), 60 / 25.4 * Paginator::Units); // 60 mm
    const QStringList headings{QStringLiteral("Заглавие"), QStringLiteral("Подзаголовок"),
                               QStringLiteral("Подпись")};
    const QString firstLine = QStringLiteral("Первая");
    Scratch scratch;
    std::map<int, int> footPages; // fields before, page of the first line
    for (int fields = 1; fields <= 24; ++fields) {
        SCOPED_TRACE(QStringLiteral("%1 fields before").arg(fields).toStdString());
        ExportDocument document = fieldsBefore(fields);
        ExportPage next{headings[0], headings[1], {}};
        next.blocks.append({headings[2], {{QStringLiteral("Поле"), firstLine, {}}}, std::nullopt});
        document.pages.append(next);

        const QList<int> found =
            pagesOf(pageWords(paintedAsAsked(Paginator(document, printable)), scratch),
                    headings + QStringList{firstLine});
        for (qsizetype heading = 0; heading < headings.size(); ++heading)
            EXPECT_EQ(found[heading], found.last()) << headings[heading].toStdString();
        footPages[fields] = found.last();
    }
    // The fields before did bring the headings to a page's foot, and past it.
    EXPECT_EQ(footPages[1], 0);
    EXPECT_GT(footPages[24], 0);
}

// The same where what the headings introduce is taller than a page: a
// field's value, or a list's first row under its header row. Wherever the
// fields before bring them, the headings (and the header row) stand on the
// page where the tall text begins, and that text goes on over the next pages.
TEST(Paginator, HeadingsStayWithAFirstBlockTallerThanAPage)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    const QSizeF printable(a4Printable().width(), 60 / 25.4 * Paginator::Units); // 60 mm
    QString tall;
    for (int word = 0; word < 400; ++word)
        tall += QStringLiteral("слово%1 ").arg(word);
    const QString title = QStringLiteral("Заглавие"), caption = QStringLiteral("Подпись");
    Scratch scratch;
    for (const bool list : {false, true}) {
        std::set<int> pagesBegun;
        for (int fields = 1; fields <= 12; ++fields) {
            SCOPED_TRACE(QStringLiteral("%1, %2 fields before")
                             .arg(list ? u"a list's row"_qs : u"a field"_qs)
                             .arg(fields)
                             .toStdString());
            ExportDocument document = fieldsBefore(fields);
            ExportPage next{title, {}, {}};
            if (list) {
                ExportTable table;
                table.columns = {HeaderCaption, QStringLiteral("Дата")};
                table.widths = {200, 100};
                table.centred = {false, true};
                table.rows = {{tall, QStringLiteral("01.02.2010")}};
                table.latinRows = {{}};
                next.blocks.append({caption, {}, table});
            } else {
                next.blocks.append({caption, {{QStringLiteral("Поле"), tall, {}}}, std::nullopt});
            }
            document.pages.append(next);
            const Paginator pages(document, printable);
            const QList<QList<Word>> words = pageWords(paintedAsAsked(pages), scratch);
            QStringList asked{title, caption, QStringLiteral("слово0"), QStringLiteral("слово399")};
            if (list)
                asked.append(HeaderCaption.split(u' ').first());
            const QList<int> found = pagesOf(words, asked);
            EXPECT_EQ(found[0], found[2]) << "the page's title";
            EXPECT_EQ(found[1], found[2]) << "the caption";
            if (list) {
                EXPECT_EQ(found[4], found[2]) << "the header row";
            }
            EXPECT_GT(found[3], found[2]) << "the text goes on over the next pages";
            pagesBegun.insert(found[2]);
        }
        // The fields before did bring the headings to a page's foot, and past it.
        EXPECT_GT(pagesBegun.size(), 1u);
    }
}

// A list at the end of a page of the questionnaire is followed by the next
// page's title: between them stands the list's bottom margin (6 px), not the
// larger margin above a page's title (14 px) as well.
TEST(Paginator, AListsLastRowIsFollowedByTheListsBottomMarginOnly)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    ExportDocument document = documentWithList(3);
    for (QStringList &latin : document.pages[1].blocks.first().table->latinRows)
        latin = {};
    document.latinNote.clear();
    Scratch scratch;
    const QList<QList<Word>> pages = pageWords(exportPdf(document), scratch);
    ASSERT_EQ(pages.size(), 1);
    std::map<QString, double> top;
    for (const Word &word : pages.first())
        if (!top.count(word.text))
            top[word.text] = word.top;
    const QString second = QStringLiteral("Ребенок-") + number(2);
    const QString last = QStringLiteral("Ребенок-") + number(3);
    const QString title = QStringLiteral("Прочее");
    ASSERT_TRUE(top.count(second) && top.count(last) && top.count(title));
    // In points: a row's height (the step from one row to the next), from
    // its text's top to its foot, then the margin.
    const double row = top[last] - top[second];
    const double points = 72.0 / 96;
    const double textToFoot = row - (0.375 + 0.8 / 25.4 * 96) * points;
    const double margin = top[title] - top[last] - textToFoot;
    EXPECT_NEAR(margin, 6 * points, points) << "rows " << row << " pt apart";
}

// A text taller than a page at the very top of the copy (a title that a
// hand-made file can make as long as it likes) begins on the first page:
// no blank page comes before it.
TEST(Paginator, ABlockTallerThanAPageAtTheCopysTopBeginsOnTheFirstPage)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    ExportDocument document = documentWithList(0);
    QString huge;
    for (int word = 0; word < 3000; ++word)
        huge += QStringLiteral("t%1 ").arg(word);
    document.title = huge;
    Scratch scratch;
    const QList<QList<Word>> pages = pageWords(exportPdf(document), scratch);
    ASSERT_EQ(pages.size(), Paginator(document, a4Printable()).pageCount());
    ASSERT_GT(pages.size(), 2);
    ASSERT_FALSE(pages.first().isEmpty());
    EXPECT_EQ(pages.first().first().text, u"t0"_qs);
    for (qsizetype page = 0; page < pages.size(); ++page)
        EXPECT_GT(pages[page].size(), 4)
            << "page " << page + 1 << ": " << textOf(pages[page]).toStdString();
}

} // namespace
} // namespace anketer

namespace anketer {
namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

// What each page says for a screen reader: its texts in order, each list row
// once, with its columns, on the page it is printed on; nothing past the end.
TEST(Paginator, EachPagesTextSaysWhatItPrintsInOrder)
{
    const Paginator pages(documentWithList(120), a4Printable());
    ASSERT_GT(pages.pageCount(), 2);
    const QStringList first = pages.pageText(0).split(u'\n');
    EXPECT_EQ(str(first.value(0)), "Анкетные данные");
    EXPECT_TRUE(first.contains(u"Дата заполнения: 01.02.2024"_qs));
    EXPECT_TRUE(first.contains(u"Фамилия: Иванова"_qs));
    EXPECT_FALSE(pages.pageText(0).contains(u"IVANOVA"_qs)) << "no Latin lines";
    int next = 1;
    for (int page = 0; page < pages.pageCount(); ++page) {
        for (const QString &line : pages.pageText(page).split(u'\n')) {
            if (!line.startsWith(u"Фамилия, Имя: "_qs))
                continue;
            EXPECT_EQ(str(line), str(QStringLiteral("Фамилия, Имя: Ребенок-%1, Дата рождения: "
                                                    "01.02.2010, Супруг: %2, "
                                                    "Кол-во детей: 1")
                                         .arg(number(next), spouseOf(next))));
            ++next;
        }
    }
    EXPECT_EQ(next, 121) << "every row once";
    EXPECT_TRUE(pages.pageText(pages.pageCount() - 1).contains(AfterList));
    EXPECT_EQ(pages.pageText(pages.pageCount()), QString());
}

} // namespace
} // namespace anketer
