// Writes the seed corpus of a fuzz target: for the loader (the default) small
// questionnaire files of every shape it knows, valid and damaged; for the
// other targets the texts, JSON, argument vectors and edit lists they read.
// Every seed is made from scratch.
#include "cli/json_view.h"
#include "model/questionnaire.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <vector>

using namespace anketer;

namespace {

// The length 18 is given by hand and leaves out the literal's closing NUL; it must change along
// with the text.
QByteArray header()
{
    return QByteArray("DCDSv1.0_<N:C=D>\r\n", 18);
}

// Builds one record: '<', name and class each behind a length byte and parted by ':', then '=',
// the data size and the mark as four little-endian bytes each, the data and ">\r\n". A size passed
// in is written as it stands, so a seed can declare 257 bytes and carry none.
QByteArray record(QByteArray name, QByteArray cls, QByteArray data, qint32 mark = 0,
                  qint32 size = -1)
{
    // Any negative size means "take the data's own length", so a negative size cannot be written
    // through this helper.
    if (size < 0)
        size = qint32(data.size());
    QByteArray r;
    r += '<';
    r += char(name.size());
    r += name;
    r += ':';
    r += char(cls.size());
    r += cls;
    r += '=';
    char word[4];
    qToLittleEndian(size, word);
    r.append(word, 4);
    qToLittleEndian(mark, word);
    r.append(word, 4);
    r += data;
    r += ">\r\n";
    return r;
}

// The length goes into a single byte, so the text may hold at most 255 bytes; 256 would be written
// as 0.
QByteArray shortString(QByteArray text)
{
    return char(text.size()) + text;
}

QByteArray int32(qint32 v)
{
    char word[4];
    qToLittleEndian(v, word);
    return QByteArray(word, 4);
}

// The eight bytes of the double, lowest first whatever the machine, as a date record carries its
// serial with the time of day in the fraction.
QByteArray float64(double v)
{
    char bytes[8];
    qToLittleEndian(v, bytes);
    return QByteArray(bytes, 8);
}

// Fills text, check box, drop-down and list fields and returns the saved bytes. It serves both as
// a seed for the loader and as the source of the "full" JSON seed.
QByteArray fullQuestionnaire()
{
    Questionnaire q;
    q.newQuestionnaire();
    q.field("lbedSurname").setText(QStringLiteral("Иванов"));
    q.field("lbedName").setText(QStringLiteral("Пётр"));
    q.field("chbxArmy").setChecked(true);
    q.field("lbedArmy").setText(QStringLiteral("1999"));
    q.field("cbxFamilyStatus").setItemIndex(2);
    q.field("chbxFatherDead").setChecked(true);
    Field &friends = q.field("lvFriends");
    friends.appendRow("Friend");
    friends.appendSubItem("01.02.1990");
    Field &children = q.field("lvChildren");
    // Sub-items are appended without naming a row, so each row's four cells must follow its own
    // appendRow.
    for (const char *name : {"A", "B"}) {
        children.appendRow(name);
        for (const char *cell : {"03.04.2010", "", "0", "\xc4\xe0"})
            children.appendSubItem(cell);
    }
    return q.saveBytes();
}

// The name becomes the file name once main adds the extension, so two seeds of one target must not
// share a name: the later would overwrite the earlier.
struct Seed {
    QByteArray name;
    QByteArray bytes;
};

// Most damaged seeds spoil one thing in an otherwise well-formed file, so that each aims at a
// check of its own. In the list records mark 0 goes with a row's caption, 1 with a sub-item and -1
// with a list without rows.
std::vector<Seed> openSeeds()
{
    Questionnaire fresh;
    fresh.newQuestionnaire();
    // The damaged seeds cut this record at fixed offsets: '<' is byte 0, the length 11 is byte 1,
    // the name fills bytes 2 to 12 and the ':' is byte 13, which "bad-colon" replaces. Another
    // name here would move that offset.
    const QByteArray text = record("lbedSurname", "TLabeledEdit", shortString("Ivanov"));
    return {
        {"empty", {}},
        {"header", header()},
        {"new", fresh.saveBytes()},
        {"full", fullQuestionnaire()},
        {"text", header() + text},
        {"date", header() + record("dtpDate", "TDateTimePicker", float64(45000.5))},
        {"check", header() + record("chbxArmy", "TCheckBox", QByteArray(1, '\1'))},
        {"combo", header() + record("cbxFamilyStatus", "TComboBox", int32(3))},
        {"list", header() + record("lvFriends", "TListView", shortString("X")) +
                     record("lvFriends", "TListView", shortString("01.01.2000"), 1)},
        {"list-empty", header() + record("lvFriends", "TListView", {}, -1)},
        {"editor", header() + record("seChildChildrenCount", "TSpinEdit", int32(5))},
        {"other-class", header() + record("Timer1", "TTimer", {})},
        {"bad-header", QByteArray("DCDSv1.1_<N:C=D>\r\n") + text},
        {"bad-start", header() + "x" + text.mid(1)},
        {"bad-colon", header() + text.left(13) + "!" + text.mid(14)},
        {"bad-size", header() + record("lbedSurname", "TLabeledEdit", {}, 0, 257)},
        {"orphan-subitem", header() + record("lvFriends", "TListView", shortString("X"), 1)},
        {"unknown", header() + record("lbedNobody", "TLabeledEdit", shortString("x"))},
        {"wrong-class", header() + record("lbedSurname", "TEdit", shortString("x"))},
        {"truncated", header() + text.left(text.size() - 2)},
        {"early-date", header() + record("dtpDate", "TDateTimePicker", float64(1.5))},
    };
}

// The raw string literals keep their backslashes, so the escapes in "escapes" reach the JSON
// reader undecoded. "broken" stops inside a string.
std::vector<Seed> buildJsonSeeds()
{
    Questionnaire fresh;
    fresh.newQuestionnaire();
    Questionnaire full;
    full.openBytes(fullQuestionnaire());
    return {
        {"new", questionnaireJsonText(fresh)},
        {"full", questionnaireJsonText(full)},
        {"empty-object", "{}"},
        {"text", R"({"lbedSurname": "Иванов", "lbedName": "Пётр"})"},
        {"date", R"({"dtpBirthday": 29300.83441585648})"},
        {"list", R"({"lvFriends": [["Петров", "01.02.1990"], ["Сидоров"]]})"},
        {"combo", R"({"cbxFamilyStatus": 2, "chbxArmy": true, "lbedArmy": "1999"})"},
        {"wrong-type", R"({"lbedSurname": 5})"},
        {"unknown-key", R"({"lbedNobody": ""})"},
        {"twice", R"({"lbedSurname": "a", "lbedSurname": "b"})"},
        {"not-object", "[1, 2, 3]"},
        {"broken", R"({"lbedSurname": "Ив)"},
        {"escapes", R"({"lbedSurname": "\u0098\u007f\ud83d\ude00\t"})"},
    };
}

// The first byte picks the current year of the two-digit year rule.
std::vector<Seed> dateTextSeeds()
{
    std::vector<Seed> seeds;
    // Each text is read under both patterns, so one that suits the first may be refused by the
    // second. The blanks around 01.01.1900 make the trimmed reading differ from the plain one, and
    // 29.02 stands once in a leap year and once in 1900, which was none.
    const char *texts[] = {"15.03.1980", "1.2.80",     "3/15/1980",   "4121980", " 01.01.1900 ",
                           "31.12.9999", "29.02.2000", "29.02.1900",  "0.0.0",   "12/31/99",
                           "1.1.1",      "01.01.0001", "99999999999", "1..2",    "٣.٤.١٩٨٠"};
    int i = 0;
    // The target adds the first byte, modulo 120, to 1950, so 76, 77 and 78 give the current years
    // 2026, 2027 and 2028 in turn.
    for (const char *text : texts)
        seeds.push_back({"date-" + QByteArray::number(i++), char(76 + i % 3) + QByteArray(text)});
    return seeds;
}

// An even first byte runs anketer-cli, an odd one the program; the arguments
// follow, parted by NUL. a.sha and a.json are in the folder they run in.
std::vector<Seed> commandLineSeeds()
{
    const auto line = [](char program, std::initializer_list<const char *> arguments) {
        QByteArray bytes(1, program);
        // A flag is needed because bytes already holds the program byte and cannot show whether an
        // argument came before. The NUL goes between arguments, so the empty one in "cli-latin"
        // shows as two NULs in a row.
        bool first = true;
        for (const char *argument : arguments) {
            if (!first)
                bytes += '\0';
            bytes += argument;
            first = false;
        }
        return bytes;
    };
    return {
        {"cli-help", line(0, {"--help"})},
        {"cli-new", line(0, {"new", "b.sha"})},
        {"cli-show", line(0, {"show", "a.sha"})},
        {"cli-check", line(0, {"check", "a.sha"})},
        {"cli-records", line(0, {"records", "a.sha"})},
        {"cli-build", line(0, {"build", "a.json", "c.sha"})},
        {"cli-export", line(0, {"export", "--no-latin", "a.sha", "a.html"})},
        {"cli-latin", line(0, {"latin", "Иванов", "", "Пётр"})},
        {"cli-unknown", line(0, {"frobnicate", "a.sha"})},
        {"cli-dashes", line(0, {"check", "--", "-a.sha"})},
        {"app-file", line(1, {"a.sha"})},
        {"app-help", line(1, {"--help"})},
        {"app-version", line(1, {"-v"})},
        {"app-two", line(1, {"a.sha", "b.sha"})},
        {"app-unknown", line(1, {"--frobnicate"})},
    };
}

std::vector<Seed> latinSeeds()
{
    std::vector<Seed> seeds;
    const QString texts[] = {QStringLiteral("Иванов Пётр Щукин"),
                             QStringLiteral("ЖУКОВ Юлия Ёлкин ъ ь"),
                             QStringLiteral("Їжакевич Ўладзімір Київ Ґ Ђ Љ Њ Ћ Џ Ѕ Ј Є Ѓ Ќ"),
                             QStringLiteral("ул. Ленина, д. 5 A"),
                             QStringLiteral("Straße été 東京 \U0001F600"),
                             QStringLiteral("Ӂ Ԁ ꙁ ᲀ")};
    int i = 0;
    // The target reads its input as UTF-16 in the machine's own byte order with no leading option
    // byte, so the units are copied as they lie in memory, two bytes each. U+1F600 is two units
    // and takes four bytes.
    for (const QString &text : texts)
        seeds.push_back(
            {"text-" + QByteArray::number(i++),
             QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)});
    return seeds;
}

// Edits: a byte that picks a document field, a length byte, the value.
std::vector<Seed> paginateSeeds()
{
    const auto edit = [](int pick, const QByteArray &value) {
        // The parentheses matter: char(pick) + char(value.size()) would be added as numbers and
        // give one value instead of two bytes. A value may hold at most 255 bytes; the longest
        // here has 200 + 1 + 50 = 251.
        return char(pick) + (char(value.size()) + value);
    };
    // The first byte holds the options: bit 0 is passed to ExportOptions and bit 1 turns the page
    // to landscape, so '\1' is portrait and '\3' landscape with bit 0 still set.
    QByteArray many(1, '\1');
    // The picks 0 to 39 are taken modulo the number of document fields, and each field reads the
    // value by its kind: a list splits it into two cells at 0x1F, a check box looks only at the
    // first byte. The literal is split after \x1f because the digits of the date would otherwise
    // be read as part of the escape.
    for (int i = 0; i < 40; ++i)
        many += edit(i, "\xc8\xe2\xe0\xed\xee\xe2 " + QByteArray::number(i) +
                            "\x1f"
                            "01.02.1990");
    return {
        {"none", QByteArray(1, '\1')},
        {"landscape", QByteArray(1, '\3') + edit(0, "\xc8\xe2\xe0\xed\xee\xe2")},
        {"many", many},
        {"long", QByteArray(1, '\1') + edit(5, QByteArray(250, 'W')) +
                     edit(40, QByteArray(200, '\xe0') + "\x1f" + QByteArray(50, '1'))},
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(
            stderr,
            "usage: make_seeds DIR [open|build_json|date_text|command_line|latin|paginate]\n");
        return 2;
    }
    // Without a second argument the loader's seeds are written.
    const QByteArray target = argc == 3 ? QByteArray(argv[2]) : QByteArray("open");
    std::vector<Seed> seeds;
    QByteArray extension = ".seed";
    if (target == "open") {
        seeds = openSeeds();
        extension = ".sha";
    } else if (target == "build_json") {
        seeds = buildJsonSeeds();
        extension = ".json";
    } else if (target == "date_text") {
        seeds = dateTextSeeds();
    } else if (target == "command_line") {
        seeds = commandLineSeeds();
    } else if (target == "latin") {
        seeds = latinSeeds();
    } else if (target == "paginate") {
        seeds = paginateSeeds();
    } else {
        // The target is settled before the directory is made, so a mistyped one leaves nothing on
        // disk.
        std::fprintf(stderr, "make_seeds: no fuzz target \"%s\"\n", argv[2]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The result is not looked at here: if the directory cannot be made, opening the first seed
    // fails and ends the run with status 1.
    QDir().mkpath(dir);
    for (const Seed &seed : seeds) {
        QFile file(dir + u'/' + QString::fromLatin1(seed.name + extension));
        // Comparing the count with the seed's size also catches a short write, and lets the
        // "empty" seed pass with 0 bytes written. Existing files of the same name are replaced;
        // seeds written before a failure stay.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", seed.name.constData());
            return 1;
        }
    }
    return 0;
}
