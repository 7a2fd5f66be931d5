#pragma once
// Fills a questionnaire from a JSON object of field values, the shape of the
// sample questionnaire, through the fields' ordinary setters in component
// order (so the fields' own rules run as they do on Open). For fixtures whose
// values are known to fit: a value that does not is a test failure, not an
// error the test reports.

#include "model/catalogue.h"
#include "model/field.h"
#include "model/questionnaire.h"
#include "store/text_codec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

namespace anketer::testing {

inline void fillFromJson(Questionnaire &questionnaire, const QJsonObject &fields)
{
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        EXPECT_GE(indexOf(it.key().toLatin1()), 0) << it.key().toStdString();

    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.tag != DocumentTag)
            continue;
        const auto found = fields.constFind(QLatin1StringView(entry.name));
        if (found == fields.constEnd())
            continue;
        const QJsonValue value = found.value();
        Field &field = questionnaire.field(QByteArrayView(entry.name));
        switch (field.kind()) {
        case Kind::Edit:
        case Kind::LabeledEdit:
            field.setText(value.toString());
            break;
        case Kind::DateTimePicker:
            field.setDate(value.toDouble());
            break;
        case Kind::SpinEdit:
            field.setSpinValue(value.toInt());
            break;
        case Kind::CheckBox:
            field.setChecked(value.toBool());
            break;
        case Kind::ComboBox:
            field.setItemIndex(value.toInt());
            break;
        case Kind::ListView:
            field.clearRows();
            for (const QJsonValue &row : value.toArray()) {
                const QJsonArray cells = row.toArray();
                const QString name = QString::fromLatin1(entry.name);
                for (qsizetype c = 0; c < cells.size(); ++c) {
                    const QByteArray bytes = toWindows1251(cells.at(c).toString(), name);
                    if (c == 0)
                        field.appendRow(bytes);
                    else
                        field.appendSubItem(bytes);
                }
            }
            break;
        default: // a kind without a value
            break;
        }
    }
}

// Fills a questionnaire from the JSON file at path, as above.
inline void fillFromJsonFile(Questionnaire &questionnaire, const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << path.toStdString();
    fillFromJson(questionnaire, document.object());
}

} // namespace anketer::testing
