#pragma once
// Questionnaire files for the benchmarks, built through the model so that
// they are exactly what the program writes.

#include <QByteArray>

namespace anketer::bench {

// Every document field filled in and a few rows in each list.
QByteArray typicalQuestionnaire();

// A typical questionnaire whose friends list holds rows rows (three records each).
QByteArray questionnaireWithRows(qsizetype rows);

// A typical questionnaire whose four lists (children, brothers, friends,
// countries) share rows rows between them, as evenly as they go, every
// column filled in.
QByteArray questionnaireWithRowsInFourLists(qsizetype rows);

// A typical questionnaire whose friends list holds one row of a caption and
// subItems sub-items (more than its columns: such rows are kept and saved).
QByteArray questionnaireWithSubItems(qsizetype subItems);

// Records in a file made by the two functions above.
qint64 recordCount(const QByteArray &bytes);

} // namespace anketer::bench
