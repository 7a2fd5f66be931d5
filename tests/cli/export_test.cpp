// export: the printable copy of a questionnaire as HTML and as PDF, driven
// through the built tool. The PDF is read back with poppler's pdftotext,
// pdfinfo and pdffonts.

#include "tests/cli/cli_process.h"

#include "model/catalogue.h"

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

using testing::CliRun;
using testing::readBytes;
using testing::runCli;
using testing::SamplePath;
using testing::Scratch;

QJsonObject sampleFields()
{
    return QJsonDocument::fromJson(readBytes(SamplePath)).object();
}

// The questionnaire that fields describe, as a file made by `build`.
QString questionnaireFile(const Scratch &scratch, const QJsonObject &fields,
                          const QString &name = QStringLiteral("in.sha"))
{
    const QString json = scratch.write(name + QStringLiteral(".json"),
                                       QJsonDocument(fields).toJson(QJsonDocument::Compact));
    const QString file = scratch.path(name);
    const CliRun built = runCli({QStringLiteral("build"), json, file});
    EXPECT_EQ(built.exitCode, 0) << built;
    return file;
}

QByteArray exported(const QString &file, const QString &out)
{
    const CliRun run = runCli({QStringLiteral("export"), file, out});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;
    return readBytes(out);
}

QByteArray exportedWith(const QStringList &options, const QString &file, const QString &out)
{
    const CliRun run =
        runCli(QStringList{QStringLiteral("export")} + options + QStringList{file, out});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;
    return readBytes(out);
}

// ---- Reading the HTML back --------------------------------------------------

QString unescaped(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    text.remove(tag);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

struct HtmlRow {
    QString rowClass;
    QStringList cells; // the text of each th or td, unescaped, without its Latin line
    QStringList latin; // each cell's Latin line, empty where it has none
};

struct HtmlTable {
    QString tableClass;
    std::vector<HtmlRow> rows;
};

std::vector<HtmlTable> tablesOf(const QString &html)
{
    static const QRegularExpression table(QStringLiteral("<table class=\"(\\w+)\">(.*?)</table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(QStringLiteral("<tr(?: class=\"(\\w+)\")?>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression latin(
        QStringLiteral("<span class=\"latin\"[^>]*>(.*?)</span>"));
    std::vector<HtmlTable> tables;
    for (const auto &t : table.globalMatch(html)) {
        HtmlTable parsed{t.captured(1), {}};
        for (const auto &r : row.globalMatch(t.captured(2))) {
            HtmlRow cells{r.captured(1), {}, {}};
            for (const auto &c : cell.globalMatch(r.captured(2))) {
                QString text = c.captured(1);
                const QRegularExpressionMatch line = latin.match(text);
                cells.latin.append(line.hasMatch() ? unescaped(line.captured(1)) : QString());
                text.remove(latin);
                cells.cells.append(unescaped(text));
            }
            parsed.rows.push_back(cells);
        }
        tables.push_back(parsed);
    }
    return tables;
}

// The label and value of every field row in document order, a disabled row's
// value followed by its note.
std::vector<std::pair<QString, QString>> fieldRowsOf(const QString &html)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const HtmlTable &table : tablesOf(html))
        if (table.tableClass == u"fields")
            for (const HtmlRow &row : table.rows)
                rows.emplace_back(row.cells.value(0), row.cells.value(1));
    return rows;
}

std::vector<HtmlTable> listTablesOf(const QString &html)
{
    std::vector<HtmlTable> lists;
    for (const HtmlTable &table : tablesOf(html))
        if (table.tableClass == u"list")
            lists.push_back(table);
    return lists;
}

QStringList disabledLabelsOf(const QString &html)
{
    QStringList labels;
    for (const HtmlTable &table : tablesOf(html))
        for (const HtmlRow &row : table.rows)
            if (row.rowClass == u"disabled")
                labels.append(row.cells.value(0));
    return labels;
}

QStringList matchesOf(const QString &html, const QString &pattern)
{
    const QRegularExpression expression(pattern);
    QStringList found;
    for (const auto &match : expression.globalMatch(html))
        found.append(unescaped(match.captured(1)));
    return found;
}

// What keeps a file from being a well-formed HTML5 document of one page:
// empty when nothing does. Checks the doctype, the UTF-8 encoding and its
// declaration, one html (lang="ru"), head and body, the nesting of every tag,
// and that text holds no unescaped "<" or ">" and no control characters.
QStringList htmlProblems(const QByteArray &bytes)
{
    QStringList problems;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString html = utf8.decode(bytes);
    if (utf8.hasError())
        problems.append(QStringLiteral("not UTF-8"));
    if (!html.startsWith(u"<!DOCTYPE html>\n"))
        problems.append(QStringLiteral("no doctype"));

    static const QSet<QString> voidElements = {QStringLiteral("meta"), QStringLiteral("br"),
                                               QStringLiteral("col"),  QStringLiteral("hr"),
                                               QStringLiteral("link"), QStringLiteral("img")};
    static const QRegularExpression tag(
        QStringLiteral("<(/?)([a-zA-Z][a-zA-Z0-9]*)((?:\\s+[a-z-]+(?:=\"[^\"<>]*\")?)*)\\s*>"));
    QStringList open;
    QMap<QString, int> counts;
    qsizetype at = html.indexOf(u'\n') + 1; // after the doctype
    QString lastHeadTag;
    bool inStyle = false;
    while (at < html.size()) {
        const qsizetype next = html.indexOf(u'<', at);
        const QString text = html.mid(at, next < 0 ? -1 : next - at);
        if (!inStyle && text.contains(u'>'))
            problems.append(QStringLiteral("unescaped > in \"%1\"").arg(text));
        for (const QChar c : text)
            if (c.category() == QChar::Other_Control && c != u'\n')
                problems.append(QStringLiteral("control character U+%1").arg(c.unicode(), 4, 16));
        if (next < 0)
            break;
        const QRegularExpressionMatch match =
            tag.match(html, next, QRegularExpression::NormalMatch,
                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) {
            problems.append(QStringLiteral("stray < at %1: %2").arg(next).arg(html.mid(next, 30)));
            at = next + 1;
            continue;
        }
        const bool closing = !match.captured(1).isEmpty();
        const QString name = match.captured(2);
        if (closing) {
            if (open.isEmpty() || open.back() != name)
                problems.append(QStringLiteral("</%1> closes <%2>")
                                    .arg(name, open.isEmpty() ? QString() : open.back()));
            else
                open.removeLast();
        } else {
            ++counts[name];
            if (!voidElements.contains(name))
                open.append(name);
            if (name == u"html" && match.captured(3) != u" lang=\"ru\"")
                problems.append(QStringLiteral("html without lang=\"ru\""));
            if (name == u"meta" && match.captured(3).contains(u"charset") &&
                (match.captured(3) != u" charset=\"utf-8\"" || open != QStringList{"html", "head"}))
                problems.append(QStringLiteral("misplaced charset: %1").arg(match.captured(0)));
        }
        inStyle = !closing && name == u"style";
        if (open.size() == 2 && open.front() == u"html")
            lastHeadTag = open.back();
        at = match.capturedEnd(0);
    }
    if (!open.isEmpty())
        problems.append(QStringLiteral("unclosed: ") + open.join(u' '));
    for (const char *single : {"html", "head", "body", "title"})
        if (counts.value(QString::fromLatin1(single)) != 1)
            problems.append(
                QStringLiteral("%1 <%2> elements").arg(counts.value(single)).arg(single));
    if (!html.contains(QStringLiteral("<meta charset=\"utf-8\">")))
        problems.append(QStringLiteral("no charset"));
    if (html.indexOf(u"<head>") > html.indexOf(u"<body>"))
        problems.append(QStringLiteral("body before head"));
    if (html.indexOf(u"<style>") > html.indexOf(u"</head>"))
        problems.append(QStringLiteral("style sheet outside head"));
    return problems;
}

// ---- Reading the PDF back ---------------------------------------------------

QString popplerTool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(-1)) << program.toStdString();
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << " " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

#define REQUIRE_POPPLER()                                                                          \
    if (popplerTool("pdftotext").isEmpty() || popplerTool("pdfinfo").isEmpty() ||                  \
        popplerTool("pdffonts").isEmpty())                                                         \
    GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdffonts) are not installed"

// The text of the PDF (or of one page of it), with every run of white space
// made one blank, so that a value wrapped onto two lines still reads whole.
QString pdfText(const QString &pdf, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString::fromUtf8(runTool(popplerTool("pdftotext"), arguments))
        .replace(blanks, QStringLiteral(" "));
}

int pdfPages(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(runTool(popplerTool("pdfinfo"), {pdf})))
        .captured(1)
        .toInt();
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
    {"Год прохождения", "1990–1992"},
    {"Семейное положение", "замужем/женат"},
    {"индекс", "123456"},
    {"адрес", "ул. Ленина, д. 5, кв. 12"},
    {"индекс", "654321"},
    {"адрес", "пр. Мира, д. 7 \"Б\""},
    {"реальный", "+7 (495) 123-45-67"},
    {"по прописке", ""},
    {"Ответственное лицо в ваше отсутствие", "Иванов Пётр Ильич"},
    {"прописан с", "1984"},
    {"Должность", "Инженер-конструктор"},
    {"Годовой заработок", "1 200 000 руб."},
    {"С какого года работаете или учитесь", "2008"},
    {"Название фирмы", "ООО «Ромашка»"},
    {"Адрес", "Москва, Тверская ул., 1"},
    {"Телефон", "+7 495 765-43-21"},
    {"Факс", "+7 495 765-43-22"},
    {"E-mail", "office@example.ru"},
    {"Если вы не работаете, кто и как оплачивает вашу поездку", ""},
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
    {"Дата смерти", "01.04.2012 (не заполняется)"},
    {"Домашний адрес (фактический)", "Тула, ул. Советская, 3"},
    {"Едет с вами", "Да"},
};

const QStringList PageTitles = {
    "Информация",    "Адрес",    "Учеба/Работа",   "Супруг(а)/Дети",
    "Братья/Сестры", "Родители", "Коллеги/Друзья", "Предыдущие поездки"};

const char *const ListNames[] = {"lvChildren", "lvBrothers", "lvFriends", "lvCountries"};

QStringList columnCaptions(const char *list)
{
    QStringList captions;
    for (const ListColumn &column : listColumns(list))
        captions.append(QString::fromUtf8(column.caption));
    return captions;
}

// A list's rows as the copy shows them: the layout's columns, a missing cell empty.
std::vector<QStringList> expectedRows(const QJsonArray &rows, qsizetype columns)
{
    std::vector<QStringList> expected;
    for (const QJsonValue &row : rows) {
        QStringList cells;
        for (qsizetype i = 0; i < columns; ++i)
            cells.append(row.toArray().at(i).toString());
        expected.push_back(cells);
    }
    return expected;
}

void expectListTables(const QString &html, const QJsonObject &fields)
{
    const std::vector<HtmlTable> lists = listTablesOf(html);
    ASSERT_EQ(lists.size(), std::size(ListNames));
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(ListNames[i]);
        const QStringList captions = columnCaptions(ListNames[i]);
        ASSERT_FALSE(lists[i].rows.empty());
        EXPECT_EQ(lists[i].rows.front().cells, captions);
        const QJsonArray rows = fields.value(QString::fromLatin1(ListNames[i])).toArray();
        std::vector<QStringList> shown;
        for (size_t row = 1; row < lists[i].rows.size(); ++row)
            shown.push_back(lists[i].rows[row].cells);
        if (rows.isEmpty())
            EXPECT_EQ(shown, std::vector<QStringList>{QStringList{"(нет записей)"}});
        else
            EXPECT_EQ(shown, expectedRows(rows, captions.size()));
    }
}

TEST(CliExportHtml, ShowsEveryValueOfTheSampleUnderItsLabelPageAndList)
{
    Scratch scratch;
    const QJsonObject fields = sampleFields();
    const QString file = questionnaireFile(scratch, fields);
    const QByteArray bytes = exported(file, scratch.path(QStringLiteral("copy.html")));
    const QString html = QString::fromUtf8(bytes);

    EXPECT_EQ(htmlProblems(bytes), QStringList());
    EXPECT_EQ(matchesOf(html, QStringLiteral("<h1>(.*?)</h1>")),
              QStringList{"Анкетные данные для виз в страны Шенгенского соглашения"});
    EXPECT_EQ(matchesOf(html, QStringLiteral("<p class=\"filled\">(.*?)</p>")),
              QStringList{"Дата заполнения: 15.03.2024"});
    EXPECT_EQ(matchesOf(html, QStringLiteral("<h2>(.*?)</h2>")), PageTitles);
    EXPECT_EQ(fieldRowsOf(html), SampleFieldRows);
    expectListTables(html, fields);
}

TEST(CliExportHtml, EscapesEveryTextAndReplacesControlCharacters)
{
    Scratch scratch;
    QJsonObject fields = sampleFields();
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
    EXPECT_TRUE(html.contains(u"&amp;amp;"));

    const auto rows = fieldRowsOf(html);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].second, u"<script>alert(\"x\")</script>");
    EXPECT_EQ(rows[1].second, u"Tom & Jerry's");
    EXPECT_EQ(rows[2].second, u"a\u2401b\u2409c"); // the control pictures of U+0001 and tab
    const auto lists = listTablesOf(html);
    ASSERT_EQ(lists.size(), 4u);
    ASSERT_EQ(lists[2].rows.size(), 2u);
    EXPECT_EQ(lists[2].rows[1].cells, (QStringList{"<b>bold</b>", "&amp;"}));
}

// The kind of copy follows the name's ending in any letter case.
TEST(CliExportHtml, AnUpperCaseEndingStillGivesHtml)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    const QByteArray bytes = exported(file, scratch.path(QStringLiteral("COPY.HTML")));
    EXPECT_EQ(htmlProblems(bytes), QStringList());
    EXPECT_TRUE(bytes.contains("<h1>")) << bytes.left(200).toStdString();
    EXPECT_FALSE(bytes.startsWith("%PDF"));
}

TEST(CliExportHtml, AFreshQuestionnaireShowsItsEmptyListsAsSuch)
{
    Scratch scratch;
    const QString file = scratch.path(QStringLiteral("blank.sha"));
    ASSERT_EQ(runCli({QStringLiteral("new"), file}).exitCode, 0);
    const QByteArray bytes = exported(file, scratch.path(QStringLiteral("blank.html")));
    EXPECT_EQ(htmlProblems(bytes), QStringList());
    expectListTables(QString::fromUtf8(bytes), QJsonObject());
}

TEST(CliExportHtml, FieldsSwitchedOffByTheirCheckBoxAreMarked)
{
    struct Case {
        const char *label;
        bool army, fatherDead, motherDead;
        QStringList disabled;
    };
    const Case cases[] = {
        {"none ticked", false, false, false, {"Год прохождения", "Дата смерти", "Дата смерти"}},
        {"mother alive", true, true, false, {"Дата смерти"}},
        {"all ticked", true, true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Scratch scratch;
        QJsonObject fields = sampleFields();
        fields.insert("chbxArmy", c.army);
        fields.insert("chbxFatherDead", c.fatherDead);
        fields.insert("chbxMotherDead", c.motherDead);
        const QString html = QString::fromUtf8(exported(questionnaireFile(scratch, fields),
                                                        scratch.path(QStringLiteral("copy.html"))));
        EXPECT_EQ(disabledLabelsOf(html), c.disabled);
        // The value stays, with the note beside it.
        EXPECT_EQ(html.count(u"<span class=\"note\">(не заполняется)</span>"), c.disabled.size());
        for (const auto &[label, value] : fieldRowsOf(html)) {
            if (label == u"Год прохождения") {
                EXPECT_EQ(value, c.army ? u"1990–1992" : u"1990–1992 (не заполняется)");
            }
        }
    }
}

// ---- PDF -----------------------------------------------------------------------

TEST(CliExportPdf, HoldsEveryValueOfTheSampleInAnEmbeddedFontOnA4)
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
    for (const QString &value : expected) {
        if (!value.isEmpty()) {
            EXPECT_TRUE(text.contains(value)) << value.toStdString();
        }
    }
    EXPECT_EQ(text.count(u"(не заполняется)"), 1);

    const QString info = QString::fromUtf8(runTool(popplerTool("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(u"(A4)")) << info.toStdString();

    // Every font is embedded; the text is in DejaVu Sans.
    const QStringList fonts = QString::fromUtf8(runTool(popplerTool("pdffonts"), {pdf}))
                                  .split(u'\n', Qt::SkipEmptyParts)
                                  .mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts) {
        EXPECT_TRUE(font.startsWith(u"DejaVuSans")) << font.toStdString();
        const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5);
        EXPECT_EQ(columns[columns.size() - 5], u"yes") << "not embedded: " << font.toStdString();
    }
}

TEST(CliExportPdf, ALongListGoesOnOverPagesWithoutLosingARow)
{
    REQUIRE_POPPLER();
    constexpr int Rows = 500;
    Scratch scratch;
    QJsonObject fields = sampleFields();
    QJsonArray children;
    for (int i = 1; i <= Rows; ++i)
        children.append(QJsonArray{QStringLiteral("Ребенок %1").arg(i, 3, 10, QLatin1Char('0')),
                                   "01.02.2010", QStringLiteral("Супруг %1").arg(i), "1", "Да"});
    fields.insert("lvChildren", children);
    const QString file = questionnaireFile(scratch, fields);
    const QString pdf = scratch.path(QStringLiteral("long.pdf"));
    exported(file, pdf);

    const int pages = pdfPages(pdf);
    ASSERT_GT(pages, 1);
    static const QRegularExpression child(QStringLiteral("Ребенок (\\d{3})"));
    QList<int> seen;
    int pagesWithChildren = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(pdf, page);
        bool any = false;
        for (const auto &match : child.globalMatch(text)) {
            seen.append(match.captured(1).toInt());
            any = true;
        }
        if (!any)
            continue;
        ++pagesWithChildren;
        // The header row comes back on every page the list reaches.
        EXPECT_TRUE(text.contains(u"Кол-во детей")) << "page " << page;
    }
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

// ---- Failures and the command line ------------------------------------------------

TEST(CliExport, AFailedExportLeavesNothingBehind)
{
    for (const char *suffix : {".html", ".pdf"}) {
        SCOPED_TRACE(suffix);
        Scratch scratch;
        const QString file = questionnaireFile(scratch, sampleFields());
        const QString out = scratch.path(QStringLiteral("missing/copy") + suffix);
        const CliRun run = runCli({QStringLiteral("export"), file, out});
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_TRUE(run.out.isEmpty()) << run;
        EXPECT_EQ(run.err, QStringLiteral("Cannot create file \"%1\". No such file or directory.\n")
                               .arg(out)
                               .toUtf8());
        EXPECT_FALSE(QFileInfo::exists(scratch.path(QStringLiteral("missing"))));
        EXPECT_EQ(QDir(scratch.path(QString())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  (QStringList{"in.sha", "in.sha.json"}));
    }
}

TEST(CliExport, AFileThatDoesNotOpenLeavesAnEarlierCopyAsItWas)
{
    struct Case {
        const char *label;
        QByteArray file;
        const char *error;
    };
    const Case cases[] = {
        {"not a questionnaire", "not a questionnaire", "Ошибка в формате входного файла"},
        {"truncated header", "DCDSv1.0_<N:C", "Stream read error."},
    };
    for (const Case &c : cases) {
        for (const char *suffix : {".html", ".pdf"}) {
            SCOPED_TRACE(std::string(c.label) + suffix);
            Scratch scratch;
            const QString file = scratch.write(QStringLiteral("bad.sha"), c.file);
            const QString out =
                scratch.write(QStringLiteral("copy") + suffix, QByteArrayLiteral("earlier copy"));
            const CliRun run = runCli({QStringLiteral("export"), file, out});
            EXPECT_EQ(run.exitCode, 1) << run;
            EXPECT_TRUE(run.out.isEmpty()) << run;
            EXPECT_TRUE(run.err.startsWith(c.error)) << run;
            EXPECT_EQ(readBytes(out), "earlier copy");
        }
    }
    Scratch scratch;
    const QString missing = scratch.path(QStringLiteral("missing.sha"));
    const CliRun run =
        runCli({QStringLiteral("export"), missing, scratch.path(QStringLiteral("copy.pdf"))});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(run.err, QStringLiteral("Cannot open file \"%1\". No such file or directory.\n")
                           .arg(missing)
                           .toUtf8());
    EXPECT_FALSE(QFileInfo::exists(scratch.path(QStringLiteral("copy.pdf"))));
}

TEST(CliExport, AnOutputOfAnotherKindIsAWrongCommandLine)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    for (const char *name : {"copy.txt", "copy", "copy.html.bak", "copypdf", "copy.htm"}) {
        SCOPED_TRACE(name);
        const QString out = scratch.path(QString::fromLatin1(name));
        for (const QString &in : {file, scratch.path(QStringLiteral("missing.sha"))}) {
            const CliRun run = runCli({QStringLiteral("export"), in, out});
            EXPECT_EQ(run.exitCode, 2) << run;
            EXPECT_TRUE(run.out.isEmpty()) << run;
            EXPECT_TRUE(run.err.startsWith(
                QStringLiteral("anketer-cli: export writes OUT as .html or .pdf, not \"%1\"\n"
                               "Usage:\n")
                    .arg(out)
                    .toUtf8()))
                << run;
            EXPECT_TRUE(run.err.contains("  anketer-cli export [--no-latin] FILE OUT\n")) << run;
            EXPECT_FALSE(QFileInfo::exists(out));
        }
    }
    const CliRun tooFew = runCli({QStringLiteral("export"), file});
    EXPECT_EQ(tooFew.exitCode, 2) << tooFew;
    EXPECT_TRUE(tooFew.err.startsWith("anketer-cli: export takes [--no-latin] FILE OUT\n"))
        << tooFew;

    // The suffix is read without regard to case.
    const QString upper = scratch.path(QStringLiteral("COPY.PDF"));
    EXPECT_TRUE(exported(file, upper).startsWith("%PDF-"));
}

// ---- Latin lines ----------------------------------------------------------

TEST(CliExportLatin, TextsWithRussianLettersCarryTheirLatinLine)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    const QString html = QString::fromUtf8(exported(file, scratch.path(QStringLiteral("c.html"))));
    EXPECT_EQ(html.count(QStringLiteral("ICAO Doc 9303")), 1) << "the note, once";
    EXPECT_LT(html.indexOf(QStringLiteral("ICAO")), html.indexOf(QStringLiteral("<section>")));

    std::vector<std::pair<QString, QString>> latin; // value and Latin line
    for (const HtmlTable &table : tablesOf(html))
        for (const HtmlRow &row : table.rows)
            for (qsizetype i = 0; i < row.cells.size(); ++i)
                if (!row.latin.value(i).isEmpty())
                    latin.emplace_back(row.cells[i], row.latin[i]);
    const auto latinOf = [&](const char *value) {
        for (const auto &[shown, line] : latin)
            if (shown == QString::fromUtf8(value))
                return line;
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(latinOf("Иванова"), u"IVANOVA");
    EXPECT_EQ(latinOf("Мария"), u"MARIIA");
    EXPECT_EQ(latinOf("г. Москва, СССР"), u"G. MOSKVA, SSSR");
    EXPECT_EQ(latinOf("ул. Ленина, д. 5, кв. 12"), u"ul. Lenina, d. 5, kv. 12");
    EXPECT_EQ(latinOf("Инженер-конструктор"), u"Inzhener-konstruktor");
    EXPECT_EQ(latinOf("123456"), u"(none)") << "nothing to transliterate";
    EXPECT_EQ(latinOf("Да"), u"(none)") << "a check box is no typed text";

    const QString without = QString::fromUtf8(
        exportedWith({QStringLiteral("--no-latin")}, file, scratch.path(QStringLiteral("n.html"))));
    EXPECT_FALSE(without.contains(QStringLiteral("ICAO")));
    EXPECT_FALSE(without.contains(QStringLiteral("class=\"latin\"")));
    EXPECT_EQ(fieldRowsOf(without), fieldRowsOf(html));

    // The PDF: each Latin line right after its value.
    if (popplerTool("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    const QString pdf = scratch.path(QStringLiteral("c.pdf"));
    exported(file, pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Иванова IVANOVA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Инженер-конструктор Inzhener-konstruktor")));
    EXPECT_EQ(text.count(QStringLiteral("ICAO Doc 9303")), 1);
    const QString bare = scratch.path(QStringLiteral("n.pdf"));
    exportedWith({QStringLiteral("--no-latin")}, file, bare);
    EXPECT_FALSE(pdfText(bare).contains(QStringLiteral("IVANOVA")));
    EXPECT_FALSE(pdfText(bare).contains(QStringLiteral("ICAO")));
}

TEST(CliLatin, PrintsItsArgumentsInLatinLetters)
{
    const struct {
        QStringList arguments;
        const char *out;
    } cases[] = {
        {{QStringLiteral("Иванова"), QStringLiteral("Мария")}, "Ivanova Mariia\n"},
        {{QStringLiteral("ЩУКИН ЮРИЙ")}, "SHCHUKIN IURII\n"},
        {{QStringLiteral("ул. Жуковского, 5")}, "ul. Zhukovskogo, 5\n"},
        {{QStringLiteral("--no-latin")}, "--no-latin\n"},
    };
    for (const auto &c : cases) {
        QStringList arguments{QStringLiteral("latin")};
        arguments += c.arguments;
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run;
        EXPECT_EQ(run.out, QByteArray(c.out)) << run;
        EXPECT_TRUE(run.err.isEmpty()) << run;
    }
    const CliRun none = runCli({QStringLiteral("latin")});
    EXPECT_EQ(none.exitCode, 2) << none;
    EXPECT_TRUE(none.err.startsWith("anketer-cli: latin takes TEXT...\n")) << none;
}

TEST(CliExportLatin, TheOptionIsTakenOnceAndOnlyByExport)
{
    Scratch scratch;
    const QString file = questionnaireFile(scratch, sampleFields());
    const QString out = scratch.path(QStringLiteral("c.html"));
    const CliRun extra = runCli(
        {QStringLiteral("export"), QStringLiteral("--no-latin"), file, out, QStringLiteral("x")});
    EXPECT_EQ(extra.exitCode, 2) << extra;
    const CliRun missing = runCli({QStringLiteral("export"), QStringLiteral("--no-latin"), file});
    EXPECT_EQ(missing.exitCode, 2) << missing;
    EXPECT_TRUE(missing.err.startsWith("anketer-cli: export takes [--no-latin] FILE OUT\n"))
        << missing;
    EXPECT_FALSE(QFileInfo::exists(out));
    // After the names as well as before them.
    const CliRun after =
        runCli({QStringLiteral("export"), file, out, QStringLiteral("--no-latin")});
    EXPECT_EQ(after.exitCode, 0) << after;
    EXPECT_FALSE(readBytes(out).contains("class=\"latin\""));
}

} // namespace
} // namespace anketer
