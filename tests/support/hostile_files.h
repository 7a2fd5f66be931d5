#pragma once
// Questionnaire files made to break the loader, each with the outcome Open must
// give: the exact error box text, or none when the file loads. The same table
// drives the model, the command-line tool and the window, so all three are held
// to one answer.

#include "tests/support/record_bytes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cctype>
#include <limits>
#include <ostream>
#include <string>

namespace anketer::testing {

struct HostileFile {
    std::string name; // says the case, one of its own in the table
    QByteArray bytes;
    QString error; // empty: the file loads
};

inline void PrintTo(const HostileFile &file, std::ostream *out)
{
    *out << file.name;
}

// A test name for a row of the table: its place and its name in letters,
// digits and underscores (a parameter info of a parameterised test).
template <typename ParamInfo> std::string hostileFileTestName(const ParamInfo &info)
{
    std::string name = std::to_string(info.index) + "_";
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

inline QString formatError(int code)
{
    // The box adds no full stop after the closing bracket.
    return QStringLiteral("Ошибка в формате входного файла (доп. код #00%1)").arg(code);
}

inline QByteArray surnameRecord(const QByteArray &text)
{
    return recordBytes("lbedSurname", "TLabeledEdit", shortString(text));
}

inline QByteArray dateRecord(double serial)
{
    return recordBytes("dtpBirthday", "TDateTimePicker", doubleBytes(serial));
}

// One lvFriends row of the caption "row".
inline QByteArray friendRowRecord()
{
    return recordBytes("lvFriends", "TListView", shortString("row"));
}

// A sound file of a million such rows, with room for one more.
// The header and `rows` copies of one row record.
inline QByteArray rowsFile(int rows, const QByteArray &row)
{
    QByteArray bytes = fileHeader();
    bytes.reserve(bytes.size() + row.size() * (qsizetype(rows) + 1));
    for (int i = 0; i < rows; ++i)
        bytes += row;
    return bytes;
}

inline QByteArray millionFriendRows()
{
    return rowsFile(1'000'000, friendRowRecord());
}

// A million friends' rows of 200 bytes each: about as much memory as the
// file takes, once it is opened.
inline QByteArray millionLongFriendRows()
{
    return rowsFile(1'000'000,
                    recordBytes("lvFriends", "TListView", shortString(QByteArray(200, 'x'))));
}

// The same row damaged in its last byte, where the record's end should be.
inline QByteArray damagedFriendRow()
{
    return friendRowRecord().chopped(1) + 'X';
}

// One record cut short after each of its bytes: every cut ends inside the
// record and must fail in the stream's own read.
inline QList<HostileFile> truncatedRecords()
{
    QList<HostileFile> files;
    const QByteArray record = surnameRecord("Петров");
    files.append(
        {"cut in the header", fileHeader().left(10), QStringLiteral("Stream read error.")});
    for (qsizetype keep = 1; keep < record.size(); ++keep)
        files.append({"record cut after " + std::to_string(keep) + " of " +
                          std::to_string(record.size()) + " bytes",
                      fileHeader() + record.left(keep),
                      QStringLiteral("Stream read error.")});
    return files;
}

inline QList<HostileFile> hostileFiles()
{
    const QByteArray header = fileHeader();
    const QByteArray good = surnameRecord("Петров");
    QByteArray lengthBeyondSize = recordBytes("lbedSurname", "TLabeledEdit",
                                              "\x0a"
                                              "abc");
    QList<HostileFile> files = {
        {"header alone", header, {}},
        {"wrong header", QByteArray("DCDSv1.1_<N:C=D>\r\n") + good, formatError(1)},
        {"record without <", header + good.mid(1), formatError(2)},
        {"name without :", header + '<' + shortString("lbedSurname") + '!' + good.mid(1 + 12 + 1),
         formatError(3)},
        {"class without =", header + QByteArray(good).replace('=', '?'), formatError(4)},
        {"data without end", header + good.left(good.size() - 3) + ">\n\r", formatError(5)},
        {"size -1", header + recordWithSize("lbedSurname", "TLabeledEdit", -1, ""), formatError(6)},
        {"size 257",
         header + recordWithSize("lbedSurname", "TLabeledEdit", 257, QByteArray(257, 'a')),
         formatError(6)},
        {"size 2^31-1 in a small file",
         header + recordWithSize("lbedSurname", "TLabeledEdit", std::numeric_limits<qint32>::max(),
                                 "\x01"
                                 "a"),
         formatError(6)},
        {"size 256",
         header + recordBytes("lbedSurname", "TLabeledEdit", '\xff' + QByteArray(255, 'a')),
         {}},
        {"size 0 text", header + recordBytes("lbedSurname", "TLabeledEdit", ""), {}},
        {"length byte beyond size", header + lengthBeyondSize, {}},
        {"sub-item before any row",
         header + recordBytes("lvFriends", "TListView", shortString("x"), 1), formatError(7)},
        {"unknown name", header + recordBytes("lbedNobody", "TLabeledEdit", shortString("x")),
         QStringLiteral("Компонент lbedNobody:TLabeledEdit не наден.")},
        {"wrong class", header + recordBytes("lbedSurname", "TEdit", shortString("x")),
         QStringLiteral("Несоответсвие типов компонента lbedSurname.\r\nОжидался TEdit, а "
                        "обнаружен TLabeledEdit.")},
        {"name in another ASCII case",
         header + recordBytes("LBEDSURNAME", "tlabelededit", shortString("x")),
         {}},
        {"non-ASCII name", header + recordBytes("\xcf\xf0\xe8", "TLabeledEdit", shortString("x")),
         QStringLiteral("Компонент При:TLabeledEdit не наден.")},
        // Bytes that would retitle or clear a terminal are shown as escapes.
        {"control bytes in the name and class",
         header + recordBytes("lbed\x1b]0;x\x07\rName", QByteArray("T\x7f") + "Edit\\",
                              shortString("x")),
         QStringLiteral("Компонент lbed\\x1b]0;x\\x07\\x0dName:T\\x7fEdit\\\\ не наден.")},
        {"non-ASCII class", header + recordBytes("lbedSurname", "T\xc5\xe4it", shortString("x")),
         QStringLiteral("Несоответсвие типов компонента lbedSurname.\r\nОжидался T") +
             QChar(0x0415) + QChar(0x0434) + QStringLiteral("it, а обнаружен TLabeledEdit.")},
        {"date before the minimum", header + dateRecord(1.5),
         QStringLiteral("Date is less than minimum of 01.01.1900.")},
        {"NaN date", header + dateRecord(std::numeric_limits<double>::quiet_NaN()),
         QStringLiteral("Invalid date.")},
        {"infinite date", header + dateRecord(std::numeric_limits<double>::infinity()),
         QStringLiteral("Invalid date.")},
        {"date after 9999", header + dateRecord(1e9),
         QStringLiteral("Date exceeds maximum of 31.12.9999.")},
        {"combo index far outside",
         header + recordBytes("cbxFamilyStatus", "TComboBox", int32Bytes(1 << 30)),
         {}},
        {"negative combo index",
         header + recordBytes("cbxFamilyStatus", "TComboBox", int32Bytes(-7)),
         {}},
        {"entry editor record is passed over",
         header + recordBytes("lbedChildName", "TLabeledEdit", shortString("x")),
         {}},
        {"good record then a damaged one", header + good + good.left(good.size() - 1) + 'X',
         formatError(5)},
    };
    files.append(truncatedRecords());
    return files;
}

} // namespace anketer::testing
