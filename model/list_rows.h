#pragma once
// The rows of a list view, packed into one block of bytes. The texts of all
// cells (each row's caption first, then its sub-items) lie one after another
// in the block; a cell is known by the offset where its text begins and a row
// by the number of its first cell. A row then costs its text and a few bytes,
// appending one allocates only when the blocks grow, so a list of a million
// rows is loaded without a million allocations, and any cell of a row is
// reached at once however many sub-items the row carries.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace anketer {

class ListRows {
public:
    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Rows and cells are counted from 0; the caller keeps row and index in range.
    qsizetype cellCount(qsizetype row) const { return endCellOf(row) - m_rows.at(row); }
    QByteArrayView cell(qsizetype row, qsizetype index) const; // valid until the next change

    void append(QByteArrayView caption);    // a new last row of its caption alone
    void appendToLast(QByteArrayView text); // one more sub-item for the last row
    void replace(qsizetype row, qsizetype index, QByteArrayView text);
    void remove(qsizetype row);
    void clear();
    void swap(ListRows &other) noexcept
    {
        m_bytes.swap(other.m_bytes);
        m_cells.swap(other.m_cells);
        m_rows.swap(other.m_rows);
    }

private:
    qsizetype endCellOf(qsizetype row) const
    {
        return row + 1 < m_rows.size() ? m_rows.at(row + 1) : m_cells.size();
    }
    qsizetype endOfCell(qsizetype cell) const
    {
        return cell + 1 < m_cells.size() ? m_cells.at(cell + 1) : m_bytes.size();
    }
    void appendCell(QByteArrayView text);

    QByteArray m_bytes;       // the texts of all cells
    QList<qsizetype> m_cells; // where each cell's text begins in m_bytes
    QList<qsizetype> m_rows;  // each row's first cell in m_cells
};

} // namespace anketer
