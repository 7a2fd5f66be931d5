// new, show, build and check driven through the built tool.

#include "tests/cli/cli_process.h"

#include "cli/json_view.h"
#include "model/catalogue.h"
#include "model/date_text.h"
#include "model/field.h"
#include "model/questionnaire.h"
#include "model/version_store.h"
#include "store/component.h"
#include "store/component_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace anketer {
namespace {

using testing::CliRun;
using testing::readBytes;
using testing::runCli;
using testing::SamplePath;
using testing::Scratch;

// Keeps the catalogue's own order, because the tests compare this list directly with the keys as
// show prints them. Sorting it, or collecting the names in a set, would break that comparison.
QStringList documentFieldNames()
{
    QStringList names;
    for (const CatalogueEntry &entry : catalogue())
        if (entry.tag == DocumentTag)
            names.append(QString::fromLatin1(entry.name));
    return names;
}

QStringList fieldsOfKind(Kind kind)
{
    QStringList names;
    for (const CatalogueEntry &entry : catalogue())
        if (entry.tag == DocumentTag && entry.kind == kind)
            names.append(QString::fromLatin1(entry.name));
    return names;
}

// The keys of a JSON object text in the order in which the text holds them
// (QJsonObject sorts its keys, so the order must be read off the text).
QStringList keysInOrder(const QByteArray &json)
{
    // Only a key indented by exactly four blanks at the start of a line matches; MultilineOption
    // lets ^ match at each line rather than only at the start of the text.
    static const QRegularExpression key(QStringLiteral("^    \"(\\w+)\": "),
                                        QRegularExpression::MultilineOption);
    QStringList keys;
    auto matches = key.globalMatch(QString::fromUtf8(json));
    while (matches.hasNext())
        keys.append(matches.next().captured(1));
    return keys;
}

// The JSON text with every date's number replaced by "D".
std::string withoutDates(const QByteArray &json)
{
    // The character class covers sign, point and exponent but not the comma, so "dtpDate": 2.5,
    // becomes "dtpDate": D, with the rest of the line kept.
    static const QRegularExpression date(QStringLiteral("(\"dtp\\w+\": )[-+.0-9eE]+"));
    return QString::fromUtf8(json).replace(date, QStringLiteral("\\1D")).toStdString();
}

// Uses EXPECT, since ASSERT cannot be used in a function that returns a value. Text that does not
// parse fails the test but still yields an empty object, so the caller's lookups go on and find
// undefined values.
QJsonObject parsedObject(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " in " << json.toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

// A failed show is reported here without stopping the test; the caller still gets the run and goes
// on with whatever it printed.
CliRun showOf(const QString &file)
{
    const CliRun run = runCli({QStringLiteral("show"), file});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;
    return run;
}

TEST(CliNew, WritesTheFreshQuestionnaireAsSaveDoesRightAfterStart)
{
    Scratch scratch;
    const QString blank = scratch.path(QStringLiteral("blank.sha"));
    const double dayBefore = std::trunc(nowSerial());
    const CliRun made = runCli({QStringLiteral("new"), blank});
    const double dayAfter = std::trunc(nowSerial());
    ASSERT_EQ(made.exitCode, 0) << made;
    EXPECT_TRUE(made.out.isEmpty()) << made;
    EXPECT_TRUE(made.err.isEmpty()) << made;

    const QByteArray shown = showOf(blank).out;
    EXPECT_EQ(keysInOrder(shown), documentFieldNames());
    const QJsonObject fields = parsedObject(shown);
    ASSERT_EQ(fields.size(), DocumentFieldCount);

    Questionnaire expected;
    expected.newQuestionnaire();
    for (const QString &name : fieldsOfKind(Kind::DateTimePicker)) {
        // Today, with the picker's own time of day.
        const double date = fields.value(name).toDouble();
        const double day = std::trunc(date);
        EXPECT_TRUE(day == dayBefore || day == dayAfter) << name.toStdString() << " " << date;
        EXPECT_NEAR(date - day, Field::InitialTimeOfDay, 1e-9) << name.toStdString();
        expected.field(name.toLatin1()).setDate(date);
    }
    for (const QString &name : fieldsOfKind(Kind::LabeledEdit))
        EXPECT_EQ(fields.value(name), QJsonValue(QString())) << name.toStdString();
    for (const QString &name : fieldsOfKind(Kind::CheckBox))
        EXPECT_EQ(fields.value(name), QJsonValue(false)) << name.toStdString();
    for (const QString &name : fieldsOfKind(Kind::ListView))
        EXPECT_EQ(fields.value(name), QJsonValue(QJsonArray())) << name.toStdString();
    EXPECT_EQ(fields.value(QStringLiteral("cbxFamilyStatus")), QJsonValue(0));

    // Byte for byte what Save writes after New, on the same day.
    EXPECT_EQ(readBytes(blank), expected.saveBytes());

    const CliRun checked = runCli({QStringLiteral("check"), blank});
    EXPECT_EQ(checked.exitCode, 0) << checked;
    EXPECT_EQ(checked.out, "48 records\n");
    EXPECT_TRUE(checked.err.isEmpty()) << checked;
}

// new and build over a filled questionnaire keep what they replace as an
// earlier version in the state folder, as the window's Save does; the same
// bytes again keep no second copy, and a file that was not there has none.
TEST(CliNew, NewAndBuildOverAFileKeepWhatTheyReplaceAsAVersion)
{
    Scratch scratch;
    const QString json = scratch.path(QStringLiteral("petrov.json"));
    {
        QFile file(json);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"lbedSurname":"Петров"})");
    }
    const struct {
        const char *command;
        QStringList arguments;
    } cases[] = {
        {"new", {}},
        {"build", {json}},
    };
    for (const auto &c : cases) {
        QTemporaryDir state;
        const QString target = scratch.path(QStringLiteral("ivanov-%1.sha").arg(c.command));
        const auto run = [&] {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(ANKETER_CLI), QStringList{QString::fromLatin1(c.command)} +
                                                           c.arguments + QStringList{target});
            EXPECT_TRUE(process.waitForFinished(-1)) << c.command;
            EXPECT_EQ(process.exitCode(), 0)
                << c.command << process.readAllStandardError().toStdString();
            return VersionStore(state.filePath(QStringLiteral("anketer/versions"))).list();
        };
        EXPECT_TRUE(run().empty()) << c.command << ": nothing was replaced";
        Questionnaire filled;
        filled.field("lbedSurname").setText(QStringLiteral("Иванов"));
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(filled.saveBytes());
        }
        const std::vector<StoredCopy> kept = run();
        ASSERT_EQ(kept.size(), 1u) << c.command;
        EXPECT_EQ(kept[0].traveller, QStringLiteral("Иванов")) << c.command;
        EXPECT_EQ(kept[0].file, target) << c.command;
        EXPECT_EQ(readBytes(kept[0].path), filled.saveBytes()) << c.command;
        EXPECT_EQ(run().size(), 1u) << c.command << ": the same bytes are kept once";
    }
}

TEST(CliBuild, FullSampleComesBackFromShowUnchanged)
{
    const QByteArray sample = readBytes(SamplePath);
    ASSERT_EQ(keysInOrder(sample), documentFieldNames()) << "the sample is in component order";

    Scratch scratch;
    const QString built = scratch.path(QStringLiteral("sample.sha"));
    const CliRun run = runCli({QStringLiteral("build"), SamplePath, built});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
    EXPECT_TRUE(run.err.isEmpty()) << run;

    // The same text, dates aside: a picker keeps its own time of day, taken
    // from the date it held before, so the last bit of a date may differ.
    const QByteArray shown = showOf(built).out;
    EXPECT_EQ(withoutDates(shown), withoutDates(sample));
    EXPECT_NE(withoutDates(sample).find("\"dtpDate\": D,"), std::string::npos);
    const QJsonObject shownFields = parsedObject(shown);
    const QJsonObject sampleFields = parsedObject(sample);
    for (const QString &name : fieldsOfKind(Kind::DateTimePicker)) {
        const double date = shownFields.value(name).toDouble();
        const double given = sampleFields.value(name).toDouble();
        EXPECT_EQ(std::trunc(date), std::trunc(given)) << name.toStdString();
        EXPECT_NEAR(date - std::trunc(date), Field::InitialTimeOfDay, 1e-9) << name.toStdString();
    }
    // Each date as printed reads back to exactly the double in the file.
    const QByteArray fileBytes = readBytes(built);
    MemoryInStream stream(fileBytes);
    ReadFileHeader(stream);
    int dates = 0;
    while (stream.position() < stream.size()) {
        const ComponentRecord record = ReadComponentRecord(stream);
        if (record.className != className(Kind::DateTimePicker))
            continue;
        ++dates;
        EXPECT_EQ(shownFields.value(QString::fromLatin1(record.name)).toDouble(),
                  doubleOf(record.value))
            << record.name.toStdString();
    }
    EXPECT_EQ(dates, 7);

    // And back again: what show printed builds the same file.
    const QString shownJson = scratch.write(QStringLiteral("shown.json"), shown);
    const QString rebuilt = scratch.path(QStringLiteral("rebuilt.sha"));
    ASSERT_EQ(runCli({QStringLiteral("build"), shownJson, rebuilt}).exitCode, 0);
    EXPECT_EQ(readBytes(rebuilt), readBytes(built));

    // 44 single values; the lists hold 2 rows of 5 cells, 1 of 5, 2 rows of
    // 2 and 1 cells, 1 of 6.
    const CliRun checked = runCli({QStringLiteral("check"), built});
    EXPECT_EQ(checked.exitCode, 0) << checked;
    EXPECT_EQ(checked.out, "68 records\n");
}

TEST(CliBuild, LeftOutFieldsKeepTheirFreshValues)
{
    Scratch scratch;
    const QString json = scratch.write(QStringLiteral("part.json"),
                                       R"({"lbedSurname": "Петров", "chbxArmy": true})");
    const QString built = scratch.path(QStringLiteral("part.sha"));
    ASSERT_EQ(runCli({QStringLiteral("build"), json, built}).exitCode, 0);
    const QJsonObject shown = parsedObject(showOf(built).out);

    const QString blank = scratch.path(QStringLiteral("blank.sha"));
    ASSERT_EQ(runCli({QStringLiteral("new"), blank}).exitCode, 0);
    // Starts from what new gives and replaces just the two given fields, so the one comparison at
    // the end also covers each field the JSON left out.
    QJsonObject expected = parsedObject(showOf(blank).out);
    expected.insert(QStringLiteral("lbedSurname"), QStringLiteral("Петров"));
    expected.insert(QStringLiteral("chbxArmy"), true);
    EXPECT_EQ(shown, expected);
}

// One field given to build and what show prints for it afterwards: the
// fields' own rules apply on the way.
struct BuildCase {
    // Also becomes the name of the test, so two labels must still differ after their blanks and
    // punctuation have turned into underscores.
    const char *label;
    const char *json;
    const char *field;
    // Null marks a date, whose expected value is computed from json instead: 30000.25 is expected
    // back as 30000 plus Fraction.
    const char *shown; // JSON value
};

const double Fraction = Field::InitialTimeOfDay;

const BuildCase BuildCases[] = {
    {"a date keeps the picker's time of day", R"({"dtpBirthday": 30000.25})", "dtpBirthday",
     nullptr},
    {"the earliest day is taken", R"({"dtpDate": 2})", "dtpDate", nullptr},
    {"an index past the last item selects nothing", R"({"cbxFamilyStatus": 7})", "cbxFamilyStatus",
     "-1"},
    {"-1 selects nothing", R"({"cbxFamilyStatus": -1})", "cbxFamilyStatus", "-1"},
    {"the last item", R"({"cbxFamilyStatus": 4})", "cbxFamilyStatus", "4"},
    {"a row of a caption alone", R"({"lvFriends": [["Петров Пётр"]]})", "lvFriends",
     R"([["Петров Пётр"]])"},
    {"an empty list", R"({"lvChildren": []})", "lvChildren", "[]"},
    {"quotes, backslashes and control characters", R"({"lbedIfNoJob": "a\"b\\c\nd\te\u0001"})",
     "lbedIfNoJob", R"("a\"b\\c\nd\te\u0001")"},
    {"every Windows-1251 sign", R"({"lbedFirmName": "€‚„…†‡‰‹›№™ «»§©®°±µ¶·"})", "lbedFirmName",
     R"("€‚„…†‡‰‹›№™ «»§©®°±µ¶·")"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BuildCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const BuildCase &c, std::ostream *out)
{
    *out << c.label;
}

class CliBuildValue : public ::testing::TestWithParam<BuildCase> {};

TEST_P(CliBuildValue, ShowPrintsWhatTheFieldHolds)
{
    const BuildCase &c = GetParam();
    Scratch scratch;
    const QString json = scratch.write(QStringLiteral("in.json"), c.json);
    const QString built = scratch.path(QStringLiteral("out.sha"));
    const CliRun run = runCli({QStringLiteral("build"), json, built});
    ASSERT_EQ(run.exitCode, 0) << run;

    const QJsonObject shown = parsedObject(showOf(built).out);
    // A field absent from the output gives an undefined value, which equals none of the expected
    // ones, so a missing key fails too.
    const QJsonValue value = shown.value(QLatin1StringView(c.field));
    if (c.shown == nullptr) { // a date: the given day with the picker's time of day
        const double given = parsedObject(c.json).value(QLatin1StringView(c.field)).toDouble();
        EXPECT_NEAR(value.toDouble(), std::trunc(given) + Fraction, 1e-9);
    } else {
        // parsedObject takes only an object, so a bare value such as -1 is wrapped under a key.
        // Comparing parsed values leaves the spelling of escapes out of this test.
        const QByteArray wrapped = QByteArray("{\"v\": ") + c.shown + "}";
        EXPECT_EQ(value, parsedObject(wrapped).value(QStringLiteral("v")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBuildValue, ::testing::ValuesIn(BuildCases),
                         [](const auto &info) {
                             std::string name;
                             // GoogleTest allows only letters, digits and underscores here: "the
                             // last item" becomes the_last_item. The cast is needed because
                             // std::isalnum is undefined for a negative char.
                             for (const char c : std::string(info.param.label))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// show's JSON holds no raw control character: each one below U+0020, DEL
// and the C1 control that byte 0x98 decodes to are printed as their escapes,
// compared here as the bytes printed, and read back by build unchanged.
TEST(CliShow, EscapesEveryControlCharacterByteForByte)
{
    QByteArray json = R"({"lbedIfNoJob": ")";
    QByteArray expected = R"(  "lbedIfNoJob": ")";
    static const char hexDigits[] = "0123456789abcdef";
    std::vector<int> controls;
    // Starts at 1, so U+0000 is not part of this test.
    for (int c = 1; c < 0x20; ++c)
        controls.push_back(c);
    controls.push_back(0x7F);
    controls.push_back(0x98);
    for (const int c : controls) {
        const QByteArray escape = QByteArray("\\u00") + hexDigits[c >> 4] + hexDigits[c & 0xF];
        json += escape;
        switch (c) {
        case '\n':
            expected += "\\n";
            break;
        case '\r':
            expected += "\\r";
            break;
        case '\t':
            expected += "\\t";
            break;
        default:
            expected += escape;
        }
    }
    json += R"("})";
    expected += '"';
    Scratch scratch;
    const QString in = scratch.write(QStringLiteral("in.json"), json);
    const QString built = scratch.path(QStringLiteral("out.sha"));
    ASSERT_EQ(runCli({QStringLiteral("build"), in, built}).exitCode, 0);
    const QByteArray shown = showOf(built).out;
    // The search text begins with two of the four blanks of the indentation, so the line cut out
    // below starts exactly as expected does.
    const qsizetype at = shown.indexOf(R"(  "lbedIfNoJob": )");
    ASSERT_GE(at, 0) << shown.toStdString();
    const QByteArray line = shown.mid(at, shown.indexOf('\n', at) - at);
    // A comma follows the value unless the field is the last one, and it is no part of what is
    // compared.
    EXPECT_EQ(line.chopped(line.endsWith(',') ? 1 : 0).toStdString(), expected.toStdString());
    // What show printed builds the same questionnaire again.
    const QString again = scratch.write(QStringLiteral("again.json"), shown);
    const QString rebuilt = scratch.path(QStringLiteral("again.sha"));
    ASSERT_EQ(runCli({QStringLiteral("build"), again, rebuilt}).exitCode, 0);
    EXPECT_EQ(readBytes(rebuilt), readBytes(built));
}

// A JSON string holds every character a terminal would act on as its
// escape, the marks that turn the direction of the text among them (no
// text of a file reaches them today, a name from elsewhere might), and the
// other characters as they are.
TEST(CliShow, JsonStringsEscapeEveryCharacterThatDrivesATerminal)
{
    struct Case {
        char16_t character;
        const char *printed;
    };
    static const Case cases[] = {
        {u'\x01', "\"\\u0001\""},   {u'\x1f', "\"\\u001f\""},   {u'\x7f', "\"\\u007f\""},
        {u'\x80', "\"\\u0080\""},   {u'\x9f', "\"\\u009f\""},   {u'\x202a', "\"\\u202a\""},
        {u'\x202e', "\"\\u202e\""}, {u'\x2066', "\"\\u2066\""}, {u'\x2069', "\"\\u2069\""},
        {u'"', "\"\\\"\""},         {u'\\', "\"\\\\\""},        {u'\x2029', "\"\u2029\""},
        {u'\x202f', "\"\u202f\""},  {u'\x00a0', "\"\u00a0\""},  {u'я', "\"я\""},
    };
    for (const Case &c : cases) {
        const QString text(QChar(c.character));
        EXPECT_EQ(jsonStringText(text).toStdString(), std::string(c.printed))
            << "U+" << std::hex << int(c.character);
    }
}

TEST(CliBuild, TextLongerThan255CharactersIsSavedAsItsFirst255)
{
    Scratch scratch;
    // Each of these letters takes two bytes in UTF-8 but one in Windows-1251, so the test also
    // shows that the limit counts characters: 255 UTF-8 bytes would hold only 127 of them.
    const QString text = QString(300, u'ж');
    const QString json = scratch.write(QStringLiteral("long.json"),
                                       QByteArray("{\"lbedFirmName\": \"") + text.toUtf8() + "\"}");
    const QString built = scratch.path(QStringLiteral("long.sha"));
    ASSERT_EQ(runCli({QStringLiteral("build"), json, built}).exitCode, 0);
    const QJsonObject shown = parsedObject(showOf(built).out);
    EXPECT_EQ(shown.value(QStringLiteral("lbedFirmName")).toString(), text.left(255));
}

TEST(CliCheck, CountsTheRecordsOfAFileOfTheHeaderAlone)
{
    Scratch scratch;
    // A header with nothing behind it is a valid file with no records, not a format error.
    const QString file = scratch.write(QStringLiteral("empty.sha"), "DCDSv1.0_<N:C=D>\r\n");
    const CliRun run = runCli({QStringLiteral("check"), file});
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out, "0 records\n");
    EXPECT_TRUE(run.err.isEmpty()) << run;
}

} // namespace
} // namespace anketer

namespace anketer {
namespace {

// show writes its JSON in bounded pieces as it walks the lists: a long list
// never makes one piece the size of the whole text, and the pieces together
// are the text, every row in order.
TEST(CliShow, WritesTheJsonInBoundedPiecesAsItWalksTheLists)
{
    // A row holds at least 18 characters of text, so the whole is over 360000 bytes and cannot fit
    // into fewer than six pieces of the size allowed below.
    constexpr int Rows = 20000;
    Questionnaire questionnaire;
    Field &friends = questionnaire.field("lvFriends");
    for (int row = 0; row < Rows; ++row) {
        // The row must come first: the sub-item then becomes the second cell of the row just
        // added.
        friends.appendRow(QByteArray("Friend ") + QByteArray::number(row));
        friends.appendSubItem("01.02.2010");
    }
    QList<QByteArray> pieces;
    // A view does not own its bytes, so each piece is copied before the writer goes on.
    writeQuestionnaireJson(questionnaire,
                           [&pieces](QByteArrayView piece) { pieces.append(piece.toByteArray()); });
    ASSERT_GT(pieces.size(), 4);
    QByteArray whole;
    for (const QByteArray &piece : pieces) {
        // A piece may run past 64 KiB by at most 1 KiB, which makes 66560 bytes the limit.
        EXPECT_LE(piece.size(), 64 * 1024 + 1024);
        whole += piece;
    }
    EXPECT_EQ(whole, questionnaireJsonText(questionnaire));
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(whole, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray rows = object.value("lvFriends").toArray();
    ASSERT_EQ(rows.size(), Rows);
    EXPECT_EQ(rows.at(Rows - 1).toArray(), (QJsonArray{"Friend 19999", "01.02.2010"}));
    // Ties the third form to the other two: the pieces, the text made in one go and the object
    // must all describe the same questionnaire.
    EXPECT_EQ(object, questionnaireJsonObject(questionnaire));
}

} // namespace
} // namespace anketer
