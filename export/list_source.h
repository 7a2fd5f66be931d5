#pragma once
// The rows of an entry list as the printable copy shows them, made when they
// are asked for rather than all at once: a copy of a list of a million rows
// then holds the list's packed texts (shared with the questionnaire, not
// copied) instead of a million rows of ready texts. Each row has exactly the
// list's columns: cells a hand-made row lacks are empty, sub-items beyond the
// columns are not shown, control characters are replaced (printableText).

#include "model/list_rows.h"

#include <QByteArray>
#include <QStringList>

namespace anketer {

class ListSource {
public:
    // rows of the list named listName with columns columns; with latin, each
    // row also has the Latin lines of its cells.
    ListSource(ListRows rows, QByteArray listName, qsizetype columns, bool latin);

    qsizetype size() const { return m_rows.size(); }
    QStringList cells(qsizetype row) const;
    // The Latin lines of a row's cells (empty where a cell has none); an
    // empty list when the copy has no Latin lines.
    QStringList latinOf(const QStringList &cells) const;
    bool hasLatin() const { return m_latin; }

private:
    ListRows m_rows;
    QByteArray m_name;
    qsizetype m_columns;
    bool m_latin;
};

} // namespace anketer
