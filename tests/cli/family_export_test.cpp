// export --pdf/--html OUT FILE...: one copy of a family, read back page by
// page: a first page listing the travellers, then each traveller from a new
// page with page numbers counted per traveller and its name in every footer;
// one traveller alone gives the copy that "export FILE OUT" gives.

#include "tests/cli/cli_process.h"
#include "tests/cli/family_files.h"
#include "tests/support/html_problems.h"
#include "tests/support/printed_copy.h"

#include <QFileInfo>

namespace anketer {
namespace {

using namespace Qt::StringLiterals;
using testing::CliRun;
using testing::familyFile;
using testing::pdfLines;
using testing::pdfPages;
using testing::pdfText;
using testing::pdfWords;
using testing::popplerTool;
using testing::readBytes;
using testing::runCli;
using testing::Scratch;

// The name and birthday are the texts a copy is expected to print, spelled out here and not read
// from the file. A change to the data behind familyFile() has to be repeated here, or the tests
// below fail.
struct Traveller {
    const char *file;
    QString name;
    QString birthday;
};
// The order counts: the tests put files and page counts into lists in this order and match them to
// Family[i] by index. The number three is also written out below, in the page sum, the row count
// and the loops over the HTML copy.
const Traveller Family[] = {
    {"smirnova", u"Смирнова Ольга Викторовна"_s, u"21.05.1988"_s},
    {"smirnov", u"Смирнов Алексей Игоревич"_s, u"02.09.1986"_s},
    {"smirnov-artem", u"Смирнов Артём Алексеевич"_s, u"12.08.2014"_s},
};

// For exports that must succeed: anything on standard error fails the test too, even with exit
// code 0. The checks are EXPECT, so the calling test goes on after a failure.
void run(const QStringList &arguments)
{
    const CliRun done = runCli(arguments);
    EXPECT_EQ(done.exitCode, 0) << done;
    EXPECT_TRUE(done.err.isEmpty()) << done;
}

// The last line of each page, where the footer is.
QStringList footers(const QString &pdf)
{
    QStringList lines;
    // The first line of a page is appended and each later one replaces it, so the last one stays:
    // (1, a), (1, b), (2, c) gives b, c. This needs the lines in page order, pages counted from 1
    // and at least one line on every page; after a gap, page > lines.size() would hold for several
    // lines of one page.
    for (const auto &[page, line] : pdfLines(pdfWords(pdf))) {
        if (page > lines.size())
            lines.append(line);
        else
            lines.back() = line;
    }
    return lines;
}

TEST(CliFamilyExport, OnePdfHoldsEachTravellerWithPagesCountedPerTraveller)
{
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    Scratch scratch;
    QStringList files;
    QList<int> counts;
    for (const Traveller &traveller : Family) {
        files.append(familyFile(scratch, QString::fromLatin1(traveller.file)));
        const QString alone = scratch.path(QString::fromLatin1(traveller.file) + u".pdf"_s);
        // Exporting each traveller alone supplies the expected page counts, so none is fixed in
        // the test.
        run({u"export"_s, files.back(), alone});
        counts.append(pdfPages(alone));
        ASSERT_GT(counts.back(), 1) << "each copy runs over pages, so the counts can restart";
    }
    const QString copy = scratch.path(u"family.pdf"_s);
    run(QStringList{u"export"_s, u"--pdf"_s, copy} + files);
    // One page for the list, then the travellers' own. The footers and first pages checked below
    // are worked out from the same counts, so a wrong total ends the test here.
    ASSERT_EQ(pdfPages(copy), 1 + counts[0] + counts[1] + counts[2]);

    // The first page: every traveller, in the order given, with birth date and file.
    const QString first = pdfText(copy, 1);
    qsizetype at = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString row = Family[i].name + u' ' + Family[i].birthday + u' ' + files[i];
        const qsizetype found = first.indexOf(row, at);
        EXPECT_GE(found, at) << row.toStdString() << " in " << first.toStdString();
        // A missing row gives -1, which fails the check above; max() then keeps the last good
        // position for the next search.
        at = std::max(at, found);
    }

    // Then each traveller's pages, each footer naming the traveller and
    // counting that traveller's pages.
    QStringList expected{u"Страница 1 из 1"_s};
    for (qsizetype i = 0; i < files.size(); ++i)
        for (int page = 1; page <= counts[i]; ++page)
            expected.append(Family[i].name + u" Страница %1 из %2"_s.arg(page).arg(counts[i]));
    EXPECT_EQ(footers(copy), expected);
    // Page 1 is the list, so the first traveller begins on page 2. With counts of 3, 2 and 2 the
    // travellers would begin on pages 2, 5 and 7.
    int page = 2;
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(pdfText(copy, page)
                        .startsWith(u"Анкетные данные для виз в страны Шенгенского соглашения "_s +
                                    Family[i].name))
            << "traveller " << i << " begins a page";
        page += counts[i];
    }
}

TEST(CliFamilyExport, OneTravellerAloneIsTheCopyOfToday)
{
    Scratch scratch;
    const QString file = familyFile(scratch, u"smirnova"_s);
    const QString html = scratch.path(u"today.html"_s);
    const QString named = scratch.path(u"named.html"_s);
    run({u"export"_s, file, html});
    run({u"export"_s, u"--html"_s, named, file});
    EXPECT_EQ(readBytes(named), readBytes(html));
    run({u"export"_s, u"--no-latin"_s, file, html});
    // OUT is the first operand, not the word right after --html, so another option may stand
    // between them.
    run({u"export"_s, u"--html"_s, u"--no-latin"_s, named, file});
    EXPECT_EQ(readBytes(named), readBytes(html));

    // The skip comes after the HTML comparisons, which need no PDF tools and so run everywhere.
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    // A PDF carries the moment it was written, so two copies of the same file
    // differ in those bytes; their pages are the same.
    const QString pdf = scratch.path(u"today.pdf"_s);
    // The name has no ending, so only --pdf can tell the format, and the copy must appear under
    // exactly this name.
    const QString namedPdf = scratch.path(u"named"_s);
    run({u"export"_s, file, pdf});
    run({u"export"_s, u"--pdf"_s, namedPdf, file});
    ASSERT_EQ(pdfPages(namedPdf), pdfPages(pdf));
    for (int page = 1; page <= pdfPages(pdf); ++page)
        EXPECT_EQ(pdfText(namedPdf, page), pdfText(pdf, page)) << "page " << page;
}

TEST(CliFamilyExport, OneHtmlHoldsEachTravellerFromANewPage)
{
    Scratch scratch;
    QStringList files;
    for (const Traveller &traveller : Family)
        files.append(familyFile(scratch, QString::fromLatin1(traveller.file)));
    const QString copy = scratch.path(u"family.html"_s);
    run(QStringList{u"export"_s, u"--html"_s, copy} + files);
    const QString html = QString::fromUtf8(readBytes(copy));
    EXPECT_EQ(testing::htmlProblems(readBytes(copy)), QStringList());

    const std::vector<testing::HtmlTable> lists = testing::listTablesOf(html);
    ASSERT_FALSE(lists.empty());
    const testing::HtmlTable &travellers = lists.front();
    // A heading row and three travellers; the loop below reads rows[i + 1], so a shorter table
    // must stop the test first.
    ASSERT_EQ(travellers.rows.size(), 4u);
    EXPECT_EQ(travellers.rows[0].cells,
              (QStringList{u"Фамилия, Имя, Отчество"_s, u"Дата рождения"_s, u"Файл"_s}));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(travellers.rows[i + 1].cells,
                  (QStringList{Family[i].name, Family[i].birthday, files[qsizetype(i)]}));

    // Each copy is a part of its own, printed from a new page whose footer names it.
    EXPECT_TRUE(html.contains(u"div.copy + div.copy { break-before: page;"_s));
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i) {
        const QString start = u"<div class=\"copy copy-%1\">\n<header>\n<h1>"_s.arg(i + 1);
        const qsizetype found = html.indexOf(start, at);
        // Each copy must start after the one before it. A missing one gives -1 and ends the test
        // before mid() uses the position.
        ASSERT_GT(found, at) << "copy " << i + 1;
        // The window of 400 characters ties the name to the head of this copy; a search to the end
        // of the page could find it in a later one.
        EXPECT_TRUE(html.mid(found, 400).contains(u"<p class=\"traveller\">"_s + Family[i].name))
            << "copy " << i + 1;
        EXPECT_TRUE(html.contains(u"div.copy-%1 { page: copy-%1; }"_s.arg(i + 1)));
        at = found;
    }
}

TEST(CliFamilyExport, AWrongCommandLineIsRefusedBeforeAFileIsWritten)
{
    Scratch scratch;
    const QString one = familyFile(scratch, u"smirnova"_s);
    const QString two = familyFile(scratch, u"smirnov"_s);
    const QString out = scratch.path(u"out.pdf"_s);
    // Each problem is only the beginning of the message after the program's name. The cases are
    // two formats at once, several files with no format option, and an OUT with no file after it.
    const struct {
        QStringList arguments;
        const char *problem;
    } cases[] = {
        {{u"export"_s, u"--pdf"_s, u"--html"_s, out, one, two}, "export writes one copy"},
        {{u"export"_s, one, two, out}, "export of several files takes --pdf OUT FILE..."},
        {{u"export"_s, u"--pdf"_s, out}, "export takes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun done = runCli(c.arguments);
        EXPECT_EQ(done.exitCode, 2) << done;
        EXPECT_TRUE(done.err.startsWith(QByteArray("anketer-cli: ") + c.problem)) << done;
        // All cases share one path, so a file written by one of them would fail the later ones as
        // well.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

} // namespace
} // namespace anketer
