/*
 * Renders document fields as JSON by two routes that have to agree. fieldJson() turns one field
 * into a QJsonValue, and documentFieldsJson() and questionnaireJsonObject() gather those values
 * for callers in memory. The text route, writeQuestionnaireJson(), walks the catalogue itself,
 * because a QJsonObject would sort the keys, and streams non-empty lists cell by cell instead of
 * building arrays first. Both routes pick the entries whose tag is DocumentTag, so a change to
 * that choice or to a value's form belongs in both.
 */
#include "cli/json_view.h"

#include "model/catalogue.h"
#include "model/questionnaire.h"
#include "store/text_codec.h"

#include <QJsonArray>

#include <charconv>
#include <cmath>

namespace anketer {

namespace {

// The caption always takes the first place, so a row with caption A and sub-items B and C becomes
// ["A", "B", "C"], and a row without sub-items still has one cell.
QJsonArray rowJson(const ListRow &row)
{
    QJsonArray cells;
    cells.append(fromWindows1251(row.caption));
    for (const QByteArray &subItem : row.subItems)
        cells.append(fromWindows1251(subItem));
    return cells;
}

// Declared ahead because arrays and values call each other: an array writes its elements through
// this function, which hands nested arrays back.
void appendValueText(QByteArray &out, const QJsonValue &value);

void appendArrayText(QByteArray &out, const QJsonArray &array)
{
    out += '[';
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendValueText(out, array.at(i));
    }
    out += ']';
}

void appendValueText(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    // QJsonValue reports integers as Double too, so spin values and list indexes also pass here; a
    // whole number such as 3 comes out as "3", without a fraction.
    case QJsonValue::Double:
        out += jsonNumberText(value.toDouble());
        break;
    case QJsonValue::String:
        out += jsonStringText(value.toString());
        break;
    case QJsonValue::Array:
        // When the text is streamed, a list gets here only if it has no rows, and then prints as
        // [].
        appendArrayText(out, value.toArray());
        break;
    default: // fieldJson() gives no objects; null stands for anything else
        out += "null";
        break;
    }
}

} // namespace

// The field's kind alone decides the JSON type. A kind without a value gives the default
// QJsonValue, which is null, so callers need no separate check for it.
QJsonValue fieldJson(const Field &field)
{
    switch (field.kind()) {
    case Kind::Edit:
    case Kind::LabeledEdit:
        return field.text();
    case Kind::DateTimePicker:
        return field.date();
    case Kind::SpinEdit:
        return field.spinValue();
    case Kind::CheckBox:
        return field.checked();
    case Kind::ComboBox:
        return field.itemIndex();
    case Kind::ListView: {
        QJsonArray rows;
        for (const ListRow &row : field.rows())
            rows.append(rowJson(row));
        return rows;
    }
    default: // a kind without a value
        break;
    }
    return QJsonValue();
}

QList<NamedJsonValue> documentFieldsJson(const Questionnaire &questionnaire)
{
    QList<NamedJsonValue> fields;
    fields.reserve(DocumentFieldCount);
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.tag != DocumentTag)
            continue;
        fields.append({QString::fromLatin1(entry.name),
                       fieldJson(questionnaire.field(QByteArrayView(entry.name)))});
    }
    return fields;
}

QJsonObject questionnaireJsonObject(const Questionnaire &questionnaire)
{
    QJsonObject object;
    for (const NamedJsonValue &field : documentFieldsJson(questionnaire))
        object.insert(field.name, field.value);
    return object;
}

void writeQuestionnaireJson(const Questionnaire &questionnaire,
                            const std::function<void(QByteArrayView)> &write)
{
    // Written in pieces of about this size, whatever the file's size.
    constexpr qsizetype Piece = 64 * 1024;
    QByteArray out;
    // The size is checked only between rows and fields, so the buffer can run past Piece by
    // whatever was added last; the extra room allows for that.
    out.reserve(Piece + 4096);
    // The buffer is cleared as soon as write returns, so a receiver that needs the bytes later has
    // to copy them during the call.
    const auto flush = [&](bool always) {
        if (always || out.size() >= Piece) {
            write(out);
            out.clear();
        }
    };
    out += "{\n";
    // Counts down to place the commas: with three fields it gives 2, 1 and 0 after each, and 0
    // leaves the comma out. DocumentFieldCount must therefore equal the number of DocumentTag
    // entries in the catalogue, or the text is no valid JSON.
    qsizetype remaining = DocumentFieldCount;
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.tag != DocumentTag)
            continue;
        const Field &field = questionnaire.field(QByteArrayView(entry.name));
        out += "    ";
        out += jsonStringText(QString::fromLatin1(entry.name));
        out += ": ";
        if (field.kind() == Kind::ListView && field.rowCount() > 0) {
            // A list: one row a line, each read from the list as it is written.
            out += "[\n";
            const qsizetype rows = field.rowCount();
            for (qsizetype row = 0; row < rows; ++row) {
                out += "        [";
                for (qsizetype cell = 0; cell < field.cellCount(row); ++cell) {
                    if (cell > 0)
                        out += ", ";
                    out += jsonStringText(fromWindows1251(field.cell(row, cell)));
                }
                out += row + 1 < rows ? "],\n" : "]\n";
                // Checked after each row as well as after each field, since a single long list
                // could otherwise fill memory before its field ends.
                flush(false);
            }
            out += "    ]";
        } else {
            appendValueText(out, fieldJson(field));
        }
        out += --remaining > 0 ? ",\n" : "\n";
        flush(false);
    }
    out += "}\n";
    // Forced, because the remainder with the closing brace is usually shorter than Piece.
    flush(true);
}

QByteArray questionnaireJsonText(const Questionnaire &questionnaire)
{
    QByteArray text;
    writeQuestionnaireJson(questionnaire, [&text](QByteArrayView piece) { text += piece; });
    return text;
}

QByteArray jsonNumberText(double value)
{
    // Caught first, because to_chars would write "inf" or "nan", which no JSON reader accepts.
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    // The longest shortest-form double, such as -1.7976931348623157e+308, has 24 characters, so
    // the call cannot run out of room. No terminating zero is written; result.ptr marks the end.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, result.ptr - buffer);
}

QByteArray jsonStringText(const QString &text)
{
    static const char hexDigits[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size() * 2 + 2);
    out += '"';
    // Start of the run of characters not yet written. Runs are converted to UTF-8 whole, which
    // keeps the two halves of a surrogate pair together. For a"b the run a goes out, then the
    // escape, and plainFrom moves past the quote so that b starts the next run.
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype to) {
        if (to > plainFrom)
            out += QStringView(text).mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char *named = c == u'"'    ? "\\\""
                            : c == u'\\' ? "\\\\"
                            : c == u'\n' ? "\\n"
                            : c == u'\r' ? "\\r"
                            : c == u'\t' ? "\\t"
                                         : nullptr;
        // Controls, C0 and C1 and DEL, and the marks that turn the direction
        // of the text would drive the terminal: each goes as its escape.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
                             (c >= 0x2066 && c <= 0x2069);
        if (named == nullptr && !control)
            continue;
        flushPlain(i);
        plainFrom = i + 1;
        if (named != nullptr) {
            out += named;
            continue;
        }
        out += "\\u";
        // Four digits, highest first: U+202E gives 2, 0, 2, e.
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hexDigits[(c >> shift) & 0xF];
    }
    flushPlain(text.size());
    out += '"';
    return out;
}

} // namespace anketer
