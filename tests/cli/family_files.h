#pragma once
// The questionnaires of a family (tests/data/family: the wife "smirnova", the
// husband "smirnov" and their son "smirnov-artem") built into files.

#include "tests/cli/cli_process.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace anketer::testing {

// One of the family's questionnaires (wife, husband, son) with some values
// changed, built into NAME.sha in scratch.
inline QString familyFile(const Scratch &scratch, const QString &name,
                          const QJsonObject &changes = {})
{
    QJsonObject fields =
        QJsonDocument::fromJson(readBytes(QStringLiteral(ANKETER_TEST_DATA "/family/") + name +
                                          QStringLiteral(".json")))
            .object();
    EXPECT_FALSE(fields.isEmpty()) << name.toStdString();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        fields.insert(it.key(), it.value());
    const QString json =
        scratch.write(name + QStringLiteral(".json"), QJsonDocument(fields).toJson());
    const QString file = scratch.path(name + QStringLiteral(".sha"));
    const CliRun built = runCli({QStringLiteral("build"), json, file});
    EXPECT_EQ(built.exitCode, 0) << built;
    return file;
}

} // namespace anketer::testing
