#pragma once
// Questionnaire files for the benchmarks, built through the model so that
// they are exactly what the program writes.

#include <QByteArray>
#include <QString>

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

// Fills stateFolder (as the program names it, holding drafts/ and versions/)
// as a working day leaves it: drafts unsaved questionnaires that no window
// holds and versions earlier versions of a few saved files, each a typical
// questionnaire of its own traveller. Throws as the stores do.
void fillStateFolder(const QString &stateFolder, int drafts, int versions);

// Records in a file made by the two functions above.
qint64 recordCount(const QByteArray &bytes);

} // namespace anketer::bench
