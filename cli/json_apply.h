#pragma once
// The way back from JSON to a questionnaire, for `build`: an object of the
// shape that questionnaireJsonText() prints, with any subset of the document
// field names as keys.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace anketer {

class Questionnaire;

// Parses text as one JSON object. EConvertError naming source and the place of
// the fault when it is no valid JSON or not an object, and naming the key when
// one object holds a key twice.
QJsonObject parseQuestionnaireJson(const QByteArray &text, const QString &source);

// Applies the object's values through the fields' ordinary setters, in
// component order, so that events and the fields' own rules work as in Open.
// Every key is checked before anything is set: a key that is not a document
// field is an EConvertError. A value of the wrong type is an EConvertError
// naming the field; a date before the picker's minimum (EDateTimeError) and a
// character that Windows-1251 cannot store (EEncodingError) come from the
// setters, with the field named.
void applyQuestionnaireJson(Questionnaire &questionnaire, const QJsonObject &object);

} // namespace anketer
