/*
 * Turns a JSON object of field values into changes to a questionnaire, in two calls. The first
 * parses the text and accepts only one valid object without repeated keys; the second checks every
 * key against the catalogue, then hands each value to a setter chosen by the field's kind. Values
 * are type-checked before they reach a field, and errors are thrown with the field, row or column
 * they concern. Nothing is rolled back: a bad value leaves the fields set before it changed, so a
 * caller should save only after the second call returns.
 */
#include "cli/json_apply.h"

#include "cli/json_keys.h"
#include "model/catalogue.h"
#include "model/date_text.h"
#include "model/questionnaire.h"
#include "store/errors.h"
#include "store/text_codec.h"
#include "store/visible_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>
#include <new>

#include <sys/mman.h>

namespace anketer {

namespace {

// The most memory the parser takes: some times the text for its values
// (measured with texts of many short strings), and for each array or object
// a table of its own.
constexpr size_t ParserRoomFactor = 6;
constexpr size_t ParserRoomPerContainer = 512;

// Words the found value for the end of an error message. A boolean is given by its value, the
// other types by kind alone, so a long text or array never ends up in the message.
QString typeOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    // Reached for Undefined, which is what Qt returns for a value that does not exist.
    return QStringLiteral("nothing");
}

QString fieldName(const Field &field)
{
    return QString::fromLatin1(field.name());
}

// Since it never returns, callers use it as a guard and go on below it as if the value had the
// right type.
[[noreturn]] void raiseWrongValue(const QString &where, const char *expected,
                                  const QJsonValue &found)
{
    throw EConvertError(QStringLiteral("%1: expected %2, found %3")
                            .arg(where, QLatin1StringView(expected), typeOf(found)));
}

// Rows are counted from 0 in the code and from 1 in messages: index 0 reads as "row 1".
QString rowPlace(const Field &field, qsizetype row)
{
    return QStringLiteral("%1, row %2").arg(fieldName(field)).arg(row + 1);
}

void applyText(Field &field, const QJsonValue &value)
{
    if (!value.isString())
        raiseWrongValue(fieldName(field), "a string", value);
    field.setText(value.toString());
}

void applyDate(Field &field, const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        raiseWrongValue(fieldName(field), "a number (a date-time serial)", value);
    try {
        field.setDate(value.toDouble());
    } catch (const EDateTimeError &error) {
        // The setter's message is kept and the field's name put before it; the error type stays
        // the same, so handlers further up still match.
        throw EDateTimeError(fieldName(field) + QStringLiteral(": ") + error.message());
    }
}

// JSON numbers arrive as doubles, so 3.0 passes as 3 while 3.5 is refused. Both qint32 limits are
// exact as doubles, which makes the range test exact too: 2147483647 passes and 2147483648 does
// not. The test must come before the cast, which is undefined for a value out of range.
qint32 wholeNumber(const Field &field, const QJsonValue &value, const char *expected)
{
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::trunc(number) ||
        number < double(std::numeric_limits<qint32>::min()) ||
        number > double(std::numeric_limits<qint32>::max()))
        raiseWrongValue(fieldName(field), expected, value);
    return qint32(number);
}

void applyCheckBox(Field &field, const QJsonValue &value)
{
    if (!value.isBool())
        raiseWrongValue(fieldName(field), "true or false", value);
    field.setChecked(value.toBool());
}

// The rows are all checked and encoded before the list changes.
void applyList(Field &field, const QJsonValue &value)
{
    if (!value.isArray())
        raiseWrongValue(fieldName(field), "an array of rows", value);
    const QJsonArray rows = value.toArray();
    const auto listColumns = columns(indexOf(field.name()));
    // Pattern and year are read once, before the loop, so that every row is judged by the same
    // ones.
    const DatePattern pattern = currentDatePattern();
    const int currentYear = dateFromSerial(nowSerial()).year();
    QList<ListRow> encoded;
    encoded.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QJsonValue row = rows.at(r);
        if (!row.isArray())
            raiseWrongValue(rowPlace(field, r), "an array of strings [caption, sub-items...]", row);
        const QJsonArray cells = row.toArray();
        if (cells.isEmpty())
            throw EConvertError(rowPlace(field, r) +
                                QStringLiteral(": a row needs at least its caption"));
        ListRow listRow;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QJsonValue cell = cells.at(c);
            if (!cell.isString())
                raiseWrongValue(rowPlace(field, r) + QStringLiteral(", column %1").arg(c + 1),
                                "a string", cell);
            // A date column takes any text, as a file from elsewhere may
            // hold, but not a date that names no day.
            if (c < qsizetype(listColumns.size()) &&
                listColumns[size_t(c)].encoding == ColumnEncoding::DateText &&
                isImpossibleDate(cell.toString(), pattern, currentYear))
                throw EConvertError(
                    QStringLiteral("%1, column %2 (\"%3\"): '%4' is not a valid date")
                        .arg(rowPlace(field, r))
                        .arg(c + 1)
                        .arg(QString::fromUtf8(listColumns[size_t(c)].caption),
                             visibleText(cell.toString())));
            // Every cell is encoded here, including those beyond the listed columns, which skip
            // only the date test. An error thrown at this point still finds the old rows in place.
            QByteArray bytes = toWindows1251(cell.toString(), fieldName(field));
            if (c == 0)
                listRow.caption = std::move(bytes);
            else
                listRow.subItems.append(std::move(bytes));
        }
        encoded.append(std::move(listRow));
    }

    // An empty array gets here with nothing encoded and so empties the list. appendSubItem names
    // no row, so each row's sub-items must follow its own appendRow before the next row is begun.
    field.clearRows();
    for (const ListRow &row : encoded) {
        field.appendRow(row.caption);
        for (const QByteArray &subItem : row.subItems)
            field.appendSubItem(subItem);
    }
}

void applyValue(Field &field, const QJsonValue &value)
{
    switch (field.kind()) {
    case Kind::Edit:
    case Kind::LabeledEdit:
        applyText(field, value);
        break;
    case Kind::DateTimePicker:
        applyDate(field, value);
        break;
    case Kind::SpinEdit:
        field.setSpinValue(wholeNumber(field, value, "a whole number"));
        break;
    case Kind::CheckBox:
        applyCheckBox(field, value);
        break;
    case Kind::ComboBox:
        field.setItemIndex(
            wholeNumber(field, value, "a whole number (the item's index, -1 for none)"));
        break;
    case Kind::ListView:
        applyList(field, value);
        break;
    default: // a kind without a value
        break;
    }
}

// A key names a document field when it spells the field's name exactly.
bool isDocumentField(const QString &key)
{
    // toLatin1() loses characters outside Latin-1, so a hit here is not yet proof of a match; the
    // name found is compared with the original key below.
    const int index = indexOf(key.toLatin1());
    if (index < 0)
        return false;
    const CatalogueEntry &entry = catalogue()[size_t(index)];
    return entry.tag == DocumentTag && QLatin1StringView(entry.name) == key;
}

// Qt's JSON parser ends the program when memory runs out inside it, beyond
// the reach of any handler. So the address space it may need is asked for
// first, without being used: where that is refused, building fails with
// "Out of memory." before the parser starts.
void ensureRoomToParse(QByteArrayView text)
{
    // Brackets inside strings are counted as well, which can only make the estimate larger. A text
    // of 1000 bytes with 3 containers asks for 6000 + 1536 + 4194304 = 4201840 bytes.
    const size_t containers = size_t(text.count('[') + text.count('{'));
    const size_t room = size_t(text.size()) * ParserRoomFactor +
                        containers * ParserRoomPerContainer + (size_t(4) << 20);
    // PROT_NONE with MAP_NORESERVE claims addresses without committing memory. The range is
    // released at once, so that the parser can use it.
    void *probe =
        ::mmap(nullptr, room, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        throw std::bad_alloc();
    ::munmap(probe, room);
}

} // namespace

QJsonObject parseQuestionnaireJson(const QByteArray &text, const QString &source)
{
    ensureRoomToParse(text);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw EConvertError(QStringLiteral("File \"%1\" is not valid JSON: %2 at offset %3")
                                .arg(visibleText(source), error.errorString())
                                .arg(error.offset));
    if (!document.isObject())
        throw EConvertError(QStringLiteral("File \"%1\" does not hold a JSON object of fields")
                                .arg(visibleText(source)));
    // This has to look at the text itself, because a QJsonObject holds one value per key and a
    // repeated key no longer shows in it.
    if (const std::optional<QString> key = firstDuplicateKey(text))
        throw EConvertError(QStringLiteral("File \"%1\" names \"%2\" twice in one object")
                                .arg(visibleText(source), visibleText(*key)));
    return document.object();
}

// All keys are checked before the first value is applied, so an unknown key leaves the
// questionnaire untouched. Fields that the object does not name keep the values they had.
void applyQuestionnaireJson(Questionnaire &questionnaire, const QJsonObject &object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (!isDocumentField(it.key()))
            throw EConvertError(
                QStringLiteral("\"%1\" is not a document field").arg(visibleText(it.key())));

    const auto entries = catalogue();
    // Fields are set in catalogue order, whatever the order of the keys in the JSON, so the same
    // values are always applied in the same sequence.
    for (const CatalogueEntry &entry : entries) {
        if (entry.tag != DocumentTag)
            continue;
        const auto found = object.constFind(QLatin1StringView(entry.name));
        if (found != object.constEnd())
            applyValue(questionnaire.field(QByteArrayView(entry.name)), found.value());
    }
}

} // namespace anketer
