#pragma once
// Files for one test: a scratch folder, reading a file back, the sample
// questionnaire's fields.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace anketer::testing {

// The sample questionnaire, as build reads it, that tests make files from.
inline const QString SamplePath = QStringLiteral(ANKETER_TEST_DATA "/sample-questionnaire.json");
// A questionnaire filled in with care, on which no check rule fires.
inline const QString CarefulPath =
    QStringLiteral(ANKETER_TEST_DATA "/careful-questionnaire.json");

// A folder for one test's files, removed afterwards.
class Scratch {
public:
    Scratch() { EXPECT_TRUE(m_dir.isValid()); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(out.write(bytes), bytes.size());
        return file;
    }

private:
    QTemporaryDir m_dir;
};

inline QByteArray readBytes(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return {};
    }
    return in.readAll();
}

inline bool exists(const QString &file)
{
    return QFile::exists(file);
}

// The sample questionnaire's fields.
inline QJsonObject sampleFields()
{
    return QJsonDocument::fromJson(readBytes(SamplePath)).object();
}

// The sample with rows rows in each list, every date a full date.
inline QJsonObject sampleWithRows(int rows)
{
    QJsonObject fields = sampleFields();
    QJsonArray children, brothers, friends, trips;
    for (int i = 0; i < rows; ++i) {
        children.append(QJsonArray{QStringLiteral("Кузнецова Анна %1").arg(i), "01.02.2010",
                                   "Кузнецов Пётр", "1", "Да"});
        brothers.append(QJsonArray{QStringLiteral("Сидоров Олег %1").arg(i), "12.04.1995",
                                   "Сидорова Елена", "2", "Нет"});
        friends.append(QJsonArray{QStringLiteral("Кузнецова Мария %1").arg(i), "30.09.1998"});
        trips.append(QJsonArray{"01.01.1950", "20.07.2015", "Франция", "10.05.2015",
                                "туристическая", "Франции, Москва"});
    }
    fields.insert("lvChildren", children);
    fields.insert("lvBrothers", brothers);
    fields.insert("lvFriends", friends);
    fields.insert("lvCountries", trips);
    return fields;
}

} // namespace anketer::testing
