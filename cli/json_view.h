#pragma once
// A questionnaire's document fields as JSON: one object whose keys are the
// field names in component order (the order in which Save writes them).
// `show` prints it, `build` reads the same shape back (json_apply.h), and
// later views of a questionnaire can start from fieldJson().
//
// Values: a text field is a string; a date picker the full date-time serial
// it holds, time of day included; a check box true or false; a drop-down list
// the selected index, -1 for none; a list an array of rows, each an array of
// strings [caption, sub-item 0, sub-item 1, ...].

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>

namespace anketer {

class Field;
class Questionnaire;

QJsonValue fieldJson(const Field &field);

struct NamedJsonValue {
    QString name;
    QJsonValue value;
};

// The document fields in component order with their values.
QList<NamedJsonValue> documentFieldsJson(const Questionnaire &questionnaire);

// The same as an object, for callers that look values up by name (QJsonObject
// keeps its keys sorted, so it cannot carry the component order).
QJsonObject questionnaireJsonObject(const Questionnaire &questionnaire);

// The JSON text (UTF-8, ending in a line feed) of the document fields in
// component order, one field a line and one list row a line.
QByteArray questionnaireJsonText(const Questionnaire &questionnaire);

// The same text given to write in pieces of about 64 KiB as the
// questionnaire is walked, so that its size in memory stays bounded however
// long the lists are.
void writeQuestionnaireJson(const Questionnaire &questionnaire,
                            const std::function<void(QByteArrayView)> &write);

// The shortest decimal text that reads back to the same double; "null" for
// infinities and NaN, which JSON cannot express.
QByteArray jsonNumberText(double value);

// A JSON string literal, quotes included. Controls (C0, DEL and C1) and the
// marks that turn the direction of text (U+202A to U+202E, U+2066 to U+2069)
// are written as "\uXXXX", so that nothing shown drives the terminal; build
// reads them back as the same characters. Every JSON text of the tool is
// escaped here.
QByteArray jsonStringText(const QString &text);

} // namespace anketer
