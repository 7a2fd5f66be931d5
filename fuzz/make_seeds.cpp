// Writes the fuzzer's seed corpus: small questionnaire files of every shape the
// loader knows, valid and damaged, made from scratch.
#include "model/questionnaire.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>

using namespace anketer;

namespace {

QByteArray header()
{
    return QByteArray("DCDSv1.0_<N:C=D>\r\n", 18);
}

QByteArray record(QByteArray name, QByteArray cls, QByteArray data, qint32 mark = 0,
                  qint32 size = -1)
{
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

QByteArray float64(double v)
{
    char bytes[8];
    qToLittleEndian(v, bytes);
    return QByteArray(bytes, 8);
}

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
    for (const char *name : {"A", "B"}) {
        children.appendRow(name);
        for (const char *cell : {"03.04.2010", "", "0", "\xc4\xe0"})
            children.appendSubItem(cell);
    }
    return q.saveBytes();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    Questionnaire fresh;
    fresh.newQuestionnaire();

    const QByteArray text = record("lbedSurname", "TLabeledEdit", shortString("Ivanov"));
    const struct {
        const char *name;
        QByteArray bytes;
    } seeds[] = {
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
    for (const auto &seed : seeds) {
        QFile file(QString::fromLocal8Bit(argv[1]) + u'/' + QLatin1String(seed.name) + QStringLiteral(".sha"));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
