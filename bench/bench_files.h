#pragma once
// Questionnaire files for the benchmarks, built through the model so that
// they are exactly what the program writes.

#include <QByteArray>

namespace anketer::bench {

// Every document field filled in and a few rows in each list.
QByteArray typicalQuestionnaire();

// A typical questionnaire whose friends list holds rows rows (three records each).
QByteArray questionnaireWithRows(qsizetype rows);

// Records in a file made by the two functions above.
qint64 recordCount(const QByteArray &bytes);

} // namespace anketer::bench
