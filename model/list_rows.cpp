#include "model/list_rows.h"

#include <cstring>
#include <functional>

namespace anketer {

namespace {

constexpr qsizetype LengthSize = sizeof(qsizetype);

} // namespace

qsizetype ListRows::cellCount(qsizetype row) const
{
    const qsizetype end = endOf(row);
    qsizetype cells = 0;
    for (qsizetype offset = m_starts.at(row); offset < end; offset += LengthSize + lengthAt(offset))
        ++cells;
    return cells;
}

QByteArrayView ListRows::cell(qsizetype row, qsizetype index) const
{
    const qsizetype offset = offsetOf(row, index);
    return QByteArrayView(m_bytes.constData() + offset + LengthSize, lengthAt(offset));
}

void ListRows::append(QByteArrayView caption)
{
    m_starts.append(m_bytes.size());
    appendCell(caption);
}

void ListRows::appendToLast(QByteArrayView text)
{
    Q_ASSERT(!isEmpty());
    appendCell(text);
}

void ListRows::replace(qsizetype row, qsizetype index, QByteArrayView text)
{
    const qsizetype offset = offsetOf(row, index);
    const qsizetype oldLength = lengthAt(offset);
    const qsizetype newLength = text.size();
    m_bytes.replace(offset + LengthSize, oldLength, text);
    std::memcpy(m_bytes.data() + offset, &newLength, LengthSize);
    moveStartsAfter(row, newLength - oldLength);
}

void ListRows::remove(qsizetype row)
{
    const qsizetype start = m_starts.at(row);
    const qsizetype length = endOf(row) - start;
    m_bytes.remove(start, length);
    moveStartsAfter(row, -length);
    m_starts.removeAt(row);
}

void ListRows::clear()
{
    m_bytes.clear();
    m_starts.clear();
}

qsizetype ListRows::endOf(qsizetype row) const
{
    return row + 1 < m_starts.size() ? m_starts.at(row + 1) : m_bytes.size();
}

qsizetype ListRows::offsetOf(qsizetype row, qsizetype index) const
{
    qsizetype offset = m_starts.at(row);
    for (qsizetype cell = 0; cell < index; ++cell)
        offset += LengthSize + lengthAt(offset);
    Q_ASSERT(offset < endOf(row));
    return offset;
}

qsizetype ListRows::lengthAt(qsizetype offset) const
{
    qsizetype length;
    std::memcpy(&length, m_bytes.constData() + offset, LengthSize);
    return length;
}

void ListRows::appendCell(QByteArrayView text)
{
    // A text lying in this very block would move as the block grows.
    if (!text.isEmpty() && std::less_equal<>()(m_bytes.constBegin(), text.data()) &&
        std::less<>()(text.data(), m_bytes.constEnd())) {
        appendCell(text.toByteArray());
        return;
    }
    const qsizetype offset = m_bytes.size();
    const qsizetype length = text.size();
    m_bytes.resize(offset + LengthSize + length);
    char *out = m_bytes.data() + offset;
    std::memcpy(out, &length, LengthSize);
    if (length > 0)
        std::memcpy(out + LengthSize, text.data(), size_t(length));
}

void ListRows::moveStartsAfter(qsizetype row, qsizetype by)
{
    if (by == 0)
        return;
    for (qsizetype later = row + 1; later < m_starts.size(); ++later)
        m_starts[later] += by;
}

} // namespace anketer
