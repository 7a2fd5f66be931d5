#include "cli/json_view.h"

#include "model/catalogue.h"
#include "model/questionnaire.h"
#include "store/text_codec.h"

#include <QJsonArray>

#include <charconv>
#include <cmath>

namespace anketer {

namespace {

QJsonArray rowJson(const ListRow &row)
{
    QJsonArray cells;
    cells.append(fromWindows1251(row.caption));
    for (const QByteArray &subItem : row.subItems)
        cells.append(fromWindows1251(subItem));
    return cells;
}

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
    case QJsonValue::Double:
        out += jsonNumberText(value.toDouble());
        break;
    case QJsonValue::String:
        out += jsonStringText(value.toString());
        break;
    case QJsonValue::Array:
        appendArrayText(out, value.toArray());
        break;
    default: // fieldJson() gives no objects; null stands for anything else
        out += "null";
        break;
    }
}

} // namespace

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
    case Kind::Other:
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

QByteArray questionnaireJsonText(const Questionnaire &questionnaire)
{
    const QList<NamedJsonValue> fields = documentFieldsJson(questionnaire);
    QByteArray out = "{\n";
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const NamedJsonValue &field = fields[i];
        out += "    ";
        out += jsonStringText(field.name);
        out += ": ";
        if (field.value.isArray() && !field.value.toArray().isEmpty()) {
            // A list: one row a line.
            const QJsonArray rows = field.value.toArray();
            out += "[\n";
            for (qsizetype row = 0; row < rows.size(); ++row) {
                out += "        ";
                appendValueText(out, rows.at(row));
                out += row + 1 < rows.size() ? ",\n" : "\n";
            }
            out += "    ]";
        } else {
            appendValueText(out, field.value);
        }
        out += i + 1 < fields.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

QByteArray jsonNumberText(double value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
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
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hexDigits[(c >> shift) & 0xF];
    }
    flushPlain(text.size());
    out += '"';
    return out;
}

} // namespace anketer
