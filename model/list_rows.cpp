/*
 * Edits a table of texts packed into one byte block with two lists of offsets. No cell or row
 * stores its end: it is the start of the next one, or the end of the list or block. Each change
 * therefore has to keep both lists in step with the bytes; appending adds at the end and shifts
 * nothing, while replacing and removing move the later offsets.
 */
#include "model/list_rows.h"

#include <functional>

namespace anketer {

QByteArrayView ListRows::cell(qsizetype row, qsizetype index) const
{
    const qsizetype cell = m_rows.at(row) + index;
    Q_ASSERT(cell < endCellOf(row));
    const qsizetype start = m_cells.at(cell);
    return QByteArrayView(m_bytes.constData() + start, endOfCell(cell) - start);
}

void ListRows::append(QByteArrayView caption)
{
    m_rows.append(m_cells.size());
    appendCell(caption);
}

void ListRows::appendToLast(QByteArrayView text)
{
    Q_ASSERT(!isEmpty());
    appendCell(text);
}

void ListRows::replace(qsizetype row, qsizetype index, QByteArrayView text)
{
    const qsizetype cell = m_rows.at(row) + index;
    const qsizetype start = m_cells.at(cell);
    const qsizetype oldLength = endOfCell(cell) - start;
    m_bytes.replace(start, oldLength, text);
    const qsizetype by = text.size() - oldLength;
    if (by != 0)
        for (qsizetype later = cell + 1; later < m_cells.size(); ++later)
            m_cells[later] += by;
}

void ListRows::remove(qsizetype row)
{
    const qsizetype first = m_rows.at(row);
    const qsizetype cells = endCellOf(row) - first;
    const qsizetype start = m_cells.at(first);
    // Measured before anything is removed. With rows 0, 2, 3, cells 0, 2, 5, 6 and 9 bytes,
    // removing row 1 takes one byte at 5 and leaves rows 0, 2 and cells 0, 2, 5.
    const qsizetype length =
        (first + cells < m_cells.size() ? m_cells.at(first + cells) : m_bytes.size()) - start;
    m_bytes.remove(start, length);
    m_cells.remove(first, cells);
    for (qsizetype later = first; later < m_cells.size(); ++later)
        m_cells[later] -= length;
    m_rows.removeAt(row);
    for (qsizetype later = row; later < m_rows.size(); ++later)
        m_rows[later] -= cells;
}

void ListRows::clear()
{
    m_bytes.clear();
    m_cells.clear();
    m_rows.clear();
}

void ListRows::appendCell(QByteArrayView text)
{
    // A text lying in this very block would move as the block grows.
    if (!text.isEmpty() && std::less_equal<>()(m_bytes.constBegin(), text.data()) &&
        std::less<>()(text.data(), m_bytes.constEnd())) {
        // The copy lies outside the block, so this recurses once only.
        appendCell(text.toByteArray());
        return;
    }
    m_cells.append(m_bytes.size());
    m_bytes.append(text.data(), text.size());
}

} // namespace anketer
