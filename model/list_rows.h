#pragma once
// The rows of a list view, packed into one block of bytes. A row is a run of
// cells (the caption first, then the sub-items), each cell its length and its
// text; a row is known by the offset where its run begins. A row then costs
// its text and a few bytes, and appending one allocates only when the block
// grows, so a list of a million rows is loaded without a million allocations.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace anketer {

class ListRows {
public:
    qsizetype size() const { return m_starts.size(); }
    bool isEmpty() const { return m_starts.isEmpty(); }

    // Rows and cells are counted from 0; the caller keeps row and index in range.
    qsizetype cellCount(qsizetype row) const;
    QByteArrayView cell(qsizetype row, qsizetype index) const; // valid until the next change

    void append(QByteArrayView caption);    // a new last row of its caption alone
    void appendToLast(QByteArrayView text); // one more sub-item for the last row
    void replace(qsizetype row, qsizetype index, QByteArrayView text);
    void remove(qsizetype row);
    void clear();

private:
    qsizetype endOf(qsizetype row) const;
    qsizetype offsetOf(qsizetype row, qsizetype index) const;
    qsizetype lengthAt(qsizetype offset) const;
    void appendCell(QByteArrayView text);
    void moveStartsAfter(qsizetype row, qsizetype by);

    QByteArray m_bytes;
    QList<qsizetype> m_starts;
};

} // namespace anketer
