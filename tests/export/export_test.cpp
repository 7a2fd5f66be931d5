// The printable copy of a questionnaire as HTML and as PDF. The PDF is read
// back with poppler's pdftotext, pdfinfo and pdffonts.

#include "tests/support/html_problems.h"
#include "tests/support/json_fields.h"
#include "tests/support/printed_copy.h"
#include "tests/support/scratch.h"

#include "export/export_document.h"
#include "export/export_html.h"
#include "export/export_pdf.h"
#include "model/catalogue.h"
#include "model/document_file.h"
#include "model/questionnaire.h"
#include "store/errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

#include <utility>
#include <vector>

namespace anketer {
namespace {

using testing::disabledLabelsOf;
using testing::fieldRowsOf;
using testing::fillFromJson;
using testing::htmlProblems;
using testing::HtmlRow;
using testing::HtmlTable;
using testing::listTablesOf;
using testing::matchesOf;
using testing::pdfLines;
using testing::pdfPages;
using testing::pdfText;
using testing::pdfWords;
using testing::popplerTool;
using testing::readBytes;
using testing::runTool;
using testing::sampleFields;
using testing::Scratch;
using testing::tablesOf;

// The questionnaire that fields describe, saved as a file; the fields are
// set through the fields' setters, in component order.
QString questionnaireFile(const Scratch &scratch, const QJsonObject &fields,
                          const QString &name = QStringLiteral("in.sha"))
{
    // The fields reach the copy by way of a file: this questionnaire is only filled and saved, and
    // exported() opens the bytes again in another one. A value lost in saving or opening therefore
    // fails the export tests too.
    Questionnaire questionnaire;
    fillFromJson(questionnaire, fields);
    const QString file = scratch.path(name);
    writeFileAtomically(file, questionnaire.saveBytes());
    return file;
}

// The printable copy of the questionnaire in file, written to out as HTML or
// PDF by its suffix; returns the bytes written.
QByteArray exported(const QString &file, const QString &out)
{
    Questionnaire questionnaire;
    questionnaire.openBytes(readQuestionnaireFile(file));
    const ExportDocument document = exportDocument(questionnaire);
    // The suffix alone picks the format, in either case of letters: copy.HTML gives HTML, while a
    // name without .html at its end, such as copy.htm, gives a PDF.
    const bool html = out.endsWith(u".html", Qt::CaseInsensitive);
    const QByteArray bytes = html ? exportHtml(document) : exportPdf(document);
    // The bytes go to the file as well as to the caller because the HTML checks work on the bytes,
    // while poppler's tools are given a path.
    writeFileAtomically(out, bytes);
    return bytes;
}

// ---- The sample questionnaire ------------------------------------------------

// The fields of the sample as the copy shows them: the date of filling first,
// then page by page in the window's Tab order.
const std::vector<std::pair<QString, QString>> SampleFieldRows = {
    {"Фамилия", "Иванова"},
    {"Имя", "Мария"},
    {"Отчество", "Петровна"},
    {"Предыдущие", "Сидорова"},
    {"Дата", "14.11.1984"},
    {"Место", "г. Москва, СССР"},
    {"Проходил", "Да"},
    {"Год прохождения", "2003–2005"},
    {"", "замужем/женат"}, // under the heading "Семейное положение"
    {"индекс", "123456"},
    {"адрес", "ул. Ленина, д. 5, кв. 12"},
    {"индекс", "654321"},
    {"адрес", "пр. Мира, д. 7 \"Б\""},
    {"реальный", "+7 (495) 123-45-67"},
    {"по прописке", ""},
    {"", "Иванов Пётр Ильич"}, // under the heading that names it
    {"прописан с", "1984"},
    {"", "Инженер-конструктор"}, // under the heading "Должность"
    {"Годовой заработок", "1 200 000 руб."},
    {"С какого года работаете или учитесь", "2008"},
    {"Название фирмы", "ООО «Ромашка»"},
    {"Адрес", "Москва, Тверская ул., 1"},
    {"Телефон", "+7 495 765-43-21"},
    {"Факс", "+7 495 765-43-22"},
    {"E-mail", "office@example.ru"},
    {"", ""}, // under the heading "Если вы не работаете, кто и как оплачивает вашу поездку"
    {"Фамилия, Имя супруга(и)", "Иванов Сергей"},
    {"Дата рождения", "03.07.1983"},
    {"Бывшая фамилия", ""},
    {"Домашний адрес (фактический)", "ул. Ленина, д. 5, кв. 12"},
    {"Едет с вами", "Да"},
    {"Фамилия, Имя отца", "Сидоров Пётр"},
    {"Дата рождения", "21.10.1943"},
    {"Умер", "Да"},
    {"Дата смерти", "14.01.2004"},
    {"Домашний адрес (фактический)", ""},
    {"Едет с вами", "Нет"},
    {"Фамилия, Имя матери", "Сидорова Нина"},
    {"Дата рождения", "29.11.1947"},
    {"Умерла", "Нет"},
    {"Дата смерти", "(не заполняется)"}, // switched off: its old value is not shown
    {"Домашний адрес (фактический)", "Тула, ул. Советская, 3"},
    {"Едет с вами", "Да"},
};

// In the order of the copy: the HTML test compares the h2 headings with the whole list, so a title
// added, dropped or moved in the copy has to be changed here too.
const QStringList PageTitles = {
    "Информация",    "Адрес",    "Учеба/Работа",   "Супруг(а)/Дети",
    "Братья/Сестры", "Родители", "Коллеги/Друзья", "Предыдущие поездки"};

// Component names in the order in which their tables stand in the copy. expectListTables pairs
// table i with name i, and the escaping test relies on lvFriends being at index 2.
const char *const ListNames[] = {"lvChildren", "lvBrothers", "lvFriends", "lvCountries"};

// Captions come from the list's column layout rather than from texts repeated here, so the tests
// follow a caption that is reworded or a column that is added.
QStringList columnCaptions(const char *list)
{
    QStringList captions;
    for (const ListColumn &column : anketer::columns(indexOf(list)))
        captions.append(QString::fromUtf8(column.caption));
    return captions;
}

// A list's rows as the copy shows them: the layout's columns, a missing cell empty.
std::vector<QStringList> expectedRows(const QJsonArray &rows, qsizetype columns)
{
    std::vector<QStringList> expected;
    for (const QJsonValue &row : rows) {
        QStringList cells;
        // QJsonArray::at gives an undefined value past the end and toString turns it into an empty
        // text, so a row of two cells in a list of five columns yields two texts and three empty
        // ones. Cells beyond the last column are left out.
        for (qsizetype i = 0; i < columns; ++i)
            cells.append(row.toArray().at(i).toString());
        expected.push_back(cells);
    }
    return expected;
}

// Checks the list tables of an HTML copy against the rows in fields. The ASSERT macros return from
// this function only, so a caller goes on after a failure here.
void expectListTables(const QString &html, const QJsonObject &fields)
{
    const std::vector<HtmlTable> lists = listTablesOf(html);
    // The loop indexes ListNames by the tables found, so the numbers must agree first; a fifth
    // table would read past the array.
    ASSERT_EQ(lists.size(), std::size(ListNames));
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(ListNames[i]);
        const QStringList captions = columnCaptions(ListNames[i]);
        ASSERT_FALSE(lists[i].rows.empty());
        EXPECT_EQ(lists[i].rows.front().cells, captions);
        // A name missing from fields gives an undefined value and so an empty array: an empty
        // QJsonObject stands for four empty lists.
        const QJsonArray rows = fields.value(QString::fromLatin1(ListNames[i])).toArray();
        std::vector<QStringList> shown;
        for (size_t row = 1; row < lists[i].rows.size(); ++row)
            shown.push_back(lists[i].rows[row].cells);
        // An empty list is not an empty table: under the header stands one row with a single cell,
        // whatever the number of columns.
        if (rows.isEmpty())
            EXPECT_EQ(shown, std::vector<QStringList>{QStringList{"(нет записей)"}});
        else
            EXPECT_EQ(shown, expectedRows(rows, captions.size()));
    }
}

TEST(ExportHtml, ShowsEveryValueOfTheSampleUnderItsLabelPageAndList)
{
    Scratch scratch;
    const QJsonObject fields = sampleFields();
    const QString file = questionnaireFile(scratch, fields);
    const QByteArray bytes = exported(file, scratch.path(QStringLiteral("copy.html")));
    const QString html = QString::fromUtf8(bytes);

    EXPECT_EQ(htmlProblems(bytes), QStringList());
    // Comparing the matches with a list of one checks their number as well as the text: a second
    // title would fail.
    EXPECT_EQ(matchesOf(html, QStringLiteral("<h1>(.*?)</h1>")),
              QStringList{"Анкетные данные для виз в страны Шенгенского соглашения"});
    EXPECT_EQ(matchesOf(html, QStringLiteral("<p class=\"filled\">(.*?)</p>")),
              QStringList{"Дата заполнения: 15.03.2024"});
    EXPECT_EQ(matchesOf(html, QStringLiteral("<h2>(.*?)</h2>")), PageTitles);
    // The rows are compared as a whole and in order because labels repeat: "Дата рождения" stands
    // there three times, for spouse, father and mother, and only the place tells them apart.
    EXPECT_EQ(fieldRowsOf(html), SampleFieldRows);
    expectListTables(html, fields);
}

TEST(ExportHtml, EscapesEveryTextAndReplacesControlCharacters)
{
    Scratch scratch;
    QJsonObject fields = sampleFields();
    // The texts try different things: markup with quotes, a bare ampersand with an apostrophe,
    // control characters, and in a list row markup again beside a text that already looks like an
    // entity.
    fields.insert("lbedSurname", "<script>alert(\"x\")</script>");
    fields.insert("lbedName", "Tom & Jerry's");
    fields.insert("lbedPatronymic", "a\u0001b\tc");
    fields.insert("lvFriends", QJsonArray{QJsonArray{"<b>bold</b>", "&amp;"}});
    const QByteArray bytes =
        exported(questionnaireFile(scratch, fields), scratch.path(QStringLiteral("copy.html")));
    const QString html = QString::fromUtf8(bytes);

    EXPECT_EQ(htmlProblems(bytes), QStringList());
    EXPECT_FALSE(html.contains(u"<script")) << html.toStdString();
    EXPECT_FALSE(html.contains(u"<b>")) << html.toStdString();
    EXPECT_TRUE(html.contains(u"&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"));
    // The ampersand of the typed entity is escaped in its turn; left as it was, a reader would see
    // a bare ampersand instead of the five characters typed.
    EXPECT_TRUE(html.contains(u"&amp;amp;"));

    const auto rows = fieldRowsOf(html);
    // Surname, name and patronymic lead the field rows, as in SampleFieldRows, so indexes 0 to 2
    // are the three fields changed above.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].second, u"<script>alert(\"x\")</script>");
    EXPECT_EQ(rows[1].second, u"Tom & Jerry's");
    EXPECT_EQ(rows[2].second, u"a\u2401b\u2409c"); // the control pictures of U+0001 and tab
    const auto lists = listTablesOf(html);
    ASSERT_EQ(lists.size(), 4u);
    // Index 2 is lvFriends in ListNames; its two rows are the header and the one row put in.
    ASSERT_EQ(lists[2].rows.size(), 2u);
    EXPECT_EQ(lists[2].rows[1].cells, (QStringList{"<b>bold</b>", "&amp;"}));
}

// The printed copy's text shows each control character as a visible sign:
// C0 as its control picture, DEL as its own, C1 (which no Windows-1251 byte
// decodes to today, a text from elsewhere might) as the replacement sign.
TEST(ExportText, ControlCharactersPrintAsVisibleSigns)
{
    struct Case {
        char16_t character;
        char16_t printed;
    };
    static const Case cases[] = {
        {u'\x01', u'\x2401'}, {u'\x1f', u'\x241f'}, {u'\x7f', u'\x2421'},
        {u'\x80', u'\xfffd'}, {u'\x9f', u'\xfffd'}, {u' ', u' '},
        {u'\xa0', u'\xa0'},   {u'я', u'я'},         {u'~', u'~'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printableText(QStringLiteral("a") + QChar(c.character) + u'b'),
                  QStringLiteral("a") + QChar(c.printed) + u'b')
            << "U+" << std::hex << int(c.character);
}

TEST(ExportHtml, AFreshQuestionnaireShowsItsEmptyListsAsSuch)
{
    Scratch scratch;
    const QString file = scratch.path(QStringLiteral("blank.sha"));
    Questionnaire fresh;
    writeFileAtomically(file, fresh.saveBytes());
    const QByteArray bytes = exported(file, scratch.path(QStringLiteral("blank.html")));
    EXPECT_EQ(htmlProblems(bytes), QStringList());
    expectListTables(QString::fromUtf8(bytes), QJsonObject());
    // Each empty list's note spans the whole row of its table.
    QStringList columnCounts;
    for (const char *list : ListNames)
        columnCounts.append(QString::number(columnCaptions(list).size()));
    EXPECT_EQ(matchesOf(QString::fromUtf8(bytes),
                        QStringLiteral("<td class=\"none\" colspan=\"(\\d+)\">")),
              columnCounts);
}

// A word longer than any column may break anywhere; one that a column can
// hold keeps its letters together.
TEST(ExportHtml, OnlyWordsLongerThanAColumnMayBreakAnywhere)
{
    Scratch scratch;
    QJsonObject fields = sampleFields();
    const QString fits(24, u'ж'), tooLong(25, u'ш'), longer(48, u'щ');
    fields.insert("lbedIfNoJob", fits + u' ' + tooLong + u' ' + longer);
    const QString html = QString::fromUtf8(
        exported(questionnaireFile(scratch, fields), scratch.path(QStringLiteral("copy.html"))));
    const QStringList marked =
        matchesOf(html, QStringLiteral("<span class=\"long\">([^<]*)</span>"));
    EXPECT_TRUE(marked.contains(tooLong)) << marked.join(u',').toStdString();
    EXPECT_TRUE(marked.contains(longer)) << marked.join(u',').toStdString();
    EXPECT_FALSE(marked.contains(fits)) << marked.join(u',').toStdString();
    EXPECT_TRUE(html.contains(fits));
}

// A field that its check box switches off prints empty beside its label, in
// the HTML and the PDF alike: a grey old date of death is not an answer.
TEST(ExportHtml, FieldsSwitchedOffByTheirCheckBoxPrintEmptyUnderTheirLabel)
{
    REQUIRE_POPPLER();
    struct Case {
        const char *label;
        bool army, fatherDead, motherDead;
        // Labels in the order of the copy. The father's and the mother's date of death share a
        // label, so it stands twice when both boxes are off.
        QStringList disabled;
        QStringList hidden; // the old values that must not be printed
    };
    // "mother alive" has the boxes as the sample has them; the other two cases turn all three off
    // and all three on.
    const Case cases[] = {
        {"none ticked",
         false,
         false,
         false,
         {"Год прохождения", "Дата смерти", "Дата смерти"},
         {"2003–2005", "14.01.2004", "01.04.2012"}},
        {"mother alive", true, true, false, {"Дата смерти"}, {"01.04.2012"}},
        {"all ticked", true, true, true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Scratch scratch;
        // Only the boxes change below; the years and both dates of death keep the sample's values,
        // so there is something old that could be printed by mistake.
        QJsonObject fields = sampleFields();
        fields.insert("chbxArmy", c.army);
        fields.insert("chbxFatherDead", c.fatherDead);
        fields.insert("chbxMotherDead", c.motherDead);
        const QString file = questionnaireFile(scratch, fields);
        const QString html =
            QString::fromUtf8(exported(file, scratch.path(QStringLiteral("copy.html"))));
        EXPECT_EQ(disabledLabelsOf(html), c.disabled);
        EXPECT_EQ(html.count(u"<span class=\"note\">(не заполняется)</span>"), c.disabled.size());
        // The army label occurs once in the copy, so its value can be found by name; the label
        // shared by the two dates of death could not tell whose value it is.
        for (const auto &[label, value] : fieldRowsOf(html)) {
            if (label == u"Год прохождения") {
                EXPECT_EQ(value, c.army ? u"2003–2005" : u"(не заполняется)");
            }
        }
        const QString pdf = scratch.path(QStringLiteral("copy.pdf"));
        exported(file, pdf);
        const std::vector<testing::PdfWord> placed = pdfWords(pdf);
        QStringList words;
        for (const testing::PdfWord &word : placed)
            words.append(word.text);
        int deathLabels = 0, armyLabels = 0;
        for (const auto &[page, line] : pdfLines(placed)) {
            // startsWith gives a bool, which adds 1 for a line that begins with the label.
            deathLabels += line.startsWith(u"Дата смерти");
            armyLabels += line.startsWith(u"Год прохождения");
        }
        // Both numbers are the same in each case: a box changes what stands beside a label, not
        // whether the label is printed.
        EXPECT_EQ(deathLabels, 2) << "the labels stay";
        EXPECT_EQ(armyLabels, 1) << "the label stays";
        for (const QString &value : c.hidden) {
            EXPECT_FALSE(html.contains(value)) << value.toStdString();
            // On a QStringList, contains looks for a whole element, which fits here because a
            // hidden value has no space in it and so is a single word.
            EXPECT_FALSE(words.contains(value)) << value.toStdString();
        }
        // The note is two words in the PDF, so its first word is counted: three with none ticked,
        // one with the mother alive, none with all ticked.
        EXPECT_EQ(words.count(u"(не"), c.disabled.size());
    }
}

// ---- PDF -----------------------------------------------------------------------

TEST(ExportPdf, HoldsEveryValueOfTheSampleInAnEmbeddedFontOnA4)
{
    REQUIRE_POPPLER();
    Scratch scratch;
    const QJsonObject fields = sampleFields();
    const QString pdf = scratch.path(QStringLiteral("copy.pdf"));
    const QByteArray bytes = exported(questionnaireFile(scratch, fields), pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF-"));

    const QString text = pdfText(pdf);
    QStringList expected = {"Анкетные данные для виз в страны Шенгенского соглашения",
                            "Дата заполнения: 15.03.2024"};
    expected += PageTitles;
    for (const auto &[label, value] : SampleFieldRows)
        expected << label << value;
    for (const char *list : ListNames) {
        // A caption may wrap in its header cell, and the text of a row's cells
        // comes out line by line; each word is there.
        for (const QString &caption : columnCaptions(list))
            expected += caption.split(u' ');
        for (const QJsonValue &row : fields.value(QString::fromLatin1(list)).toArray())
            for (const QJsonValue &cell : row.toArray())
                expected.append(cell.toString());
    }
    // A value found anywhere counts, so this shows that nothing is missing, not where it stands: a
    // single "Дата рождения" would satisfy all three. Order, and which value belongs to which
    // label, are checked in the HTML test.
    for (const QString &value : expected) {
        if (!value.isEmpty()) {
            EXPECT_TRUE(text.contains(value)) << value.toStdString();
        }
    }
    // The one note is the mother's date of death: the sample has her alive and the other two boxes
    // ticked.
    EXPECT_EQ(text.count(u"(не заполняется)"), 1);

    const QString info = QString::fromUtf8(runTool(popplerTool("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(u"(A4)")) << info.toStdString();

    // Every font is embedded; the text is in DejaVu Sans.
    const QStringList fonts = QString::fromUtf8(runTool(popplerTool("pdffonts"), {pdf}))
                                  .split(u'\n', Qt::SkipEmptyParts)
                                  .mid(2);
    // mid(2) dropped the two heading lines of pdffonts, the captions and the dashes. With no font
    // left, the loop below would pass without checking anything.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts) {
        EXPECT_TRUE(font.startsWith(u"DejaVuSans")) << font.toStdString();
        const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5);
        // Counted from the end since a font's type can hold a space. The last five parts are emb,
        // sub, uni and the two numbers of the object ID: "DejaVuSans CID TrueType Identity-H yes
        // no yes 12 0" has nine parts, and the one at 9 - 5 = 4 is emb.
        EXPECT_EQ(columns[columns.size() - 5], u"yes") << "not embedded: " << font.toStdString();
    }
}

TEST(ExportPdf, ALongListGoesOnOverPagesWithoutLosingARow)
{
    REQUIRE_POPPLER();
    // Enough rows for several pages, yet below 1000, so that each number fits the three digits the
    // pattern below looks for.
    constexpr int Rows = 500;
    Scratch scratch;
    QJsonObject fields = sampleFields();
    QJsonArray children;
    // The child's number is padded with zeros: row 7 becomes "Ребенок 007", which the pattern
    // reads back as 7.
    for (int i = 1; i <= Rows; ++i)
        children.append(QJsonArray{QStringLiteral("Ребенок %1").arg(i, 3, 10, QLatin1Char('0')),
                                   "01.02.2010", QStringLiteral("Супруг %1").arg(i), "1", "Да"});
    fields.insert("lvChildren", children);
    const QString file = questionnaireFile(scratch, fields);
    const QString pdf = scratch.path(QStringLiteral("long.pdf"));
    exported(file, pdf);

    const int pages = pdfPages(pdf);
    ASSERT_GT(pages, 1);
    // Read line by line from the words' places: a reader's order across the
    // table, whatever order pdftotext would take its columns in.
    static const QRegularExpression child(QStringLiteral("Ребенок (\\d{3})"));
    // Filled in the order met, page by page and line by line, so the comparison at the end catches
    // a lost, doubled or misplaced row alike.
    QList<int> seen;
    QSet<int> pagesSeen, pagesWithHeader;
    for (const auto &[page, line] : pdfLines(pdfWords(pdf))) {
        for (const auto &match : child.globalMatch(line)) {
            seen.append(match.captured(1).toInt());
            pagesSeen.insert(page);
        }
        // One word of a caption stands for the header row, as a caption may wrap. The rows put in
        // above do not hold it, so they cannot be taken for a header.
        if (line.contains(u"Кол-во"))
            pagesWithHeader.insert(page);
    }
    // The header row comes back on every page the list reaches.
    EXPECT_TRUE(pagesWithHeader.contains(pagesSeen));
    const int pagesWithChildren = int(pagesSeen.size());
    // On a single page a header that is never repeated would pass the check above, so the list has
    // to reach a second one.
    EXPECT_GT(pagesWithChildren, 1);
    QList<int> all;
    for (int i = 1; i <= Rows; ++i)
        all.append(i);
    EXPECT_EQ(seen, all); // each row once, in order

    // The same list in HTML.
    const QString html =
        QString::fromUtf8(exported(file, scratch.path(QStringLiteral("long.html"))));
    expectListTables(html, fields);
}

// The PDF given in pieces as it is painted reads as a whole PDF of the same
// pages; a receiver that fails ends the painting, is given nothing more and
// its failure is what is thrown.
TEST(ExportPdf, APdfGivenInPiecesIsWholeAndAFailingReceiverEndsIt)
{
    REQUIRE_POPPLER();
    Scratch scratch;
    QJsonObject fields = sampleFields();
    QJsonArray children;
    for (int i = 1; i <= 300; ++i)
        children.append(QJsonArray{QStringLiteral("Ребенок %1").arg(i), "01.02.2010",
                                   QStringLiteral("Супруг %1").arg(i), "1", "Да"});
    fields.insert("lvChildren", children);
    Questionnaire questionnaire;
    fillFromJson(questionnaire, fields);
    const ExportDocument document = exportDocument(questionnaire);

    QList<QByteArray> pieces;
    writePdf(document, [&](QByteArrayView piece) { pieces.append(piece.toByteArray()); });
    ASSERT_GT(pieces.size(), 1);
    const QByteArray whole = pieces.join();
    EXPECT_TRUE(whole.startsWith("%PDF-"));
    const QString pdf = scratch.write(QStringLiteral("pieces.pdf"), whole);
    EXPECT_EQ(pdfPages(pdf), pdfPages(scratch.write(QStringLiteral("whole.pdf"),
                                                    exportPdf(document))));
    EXPECT_EQ(pdfText(pdf).count(u"Ребенок"), 300);

    int given = 0;
    QString thrown;
    try {
        writePdf(document, [&](QByteArrayView) {
            if (++given == 2)
                throw EWriteError(QStringLiteral("Stream write error. No space left on device"));
        });
    } catch (const EWriteError &error) {
        thrown = error.message();
    }
    EXPECT_EQ(thrown, QStringLiteral("Stream write error. No space left on device"));
    EXPECT_EQ(given, 2);
}

} // namespace
} // namespace anketer
