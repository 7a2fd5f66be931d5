/*
 * Maps names to numbers in a hash table that steps to the next slot on a collision. Inserting and
 * finding start at the same hashed slot and walk the same way, so a search may stop at the first
 * free one.
 */
#include "model/name_index.h"

#include "store/component.h"

#include <algorithm>
#include <utility>

namespace anketer {

void NameIndex::insert(const QByteArray &name, int number)
{
    if (name.isEmpty() || find(name) >= 0)
        return;
    // Keeps free slots for the searches to end on: 16 slots take 8 names, and the ninth (18 > 16)
    // doubles them first.
    if (2 * (m_count + 1) > qsizetype(m_slots.size()))
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t slot = hashOf(name) & mask;
    while (!m_slots[slot].name.isEmpty())
        slot = (slot + 1) & mask;
    m_slots[slot] = Slot{name, number};
    ++m_count;
}

int NameIndex::find(QByteArrayView name) const
{
    if (name.isEmpty() || m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hashOf(name) & mask; !m_slots[slot].name.isEmpty(); slot = (slot + 1) & mask)
        if (asciiEqualsIgnoreCase(m_slots[slot].name, name))
            return m_slots[slot].number;
    return -1;
}

// FNV-1a over the upper-cased bytes.
size_t NameIndex::hashOf(QByteArrayView name)
{
    quint64 hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= quint8((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
        hash *= 1099511628211ull;
    }
    return size_t(hash);
}

void NameIndex::grow()
{
    const size_t size = std::max<size_t>(16, 2 * m_slots.size());
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    // insert() counts the names again as it places them under the new mask.
    m_count = 0;
    for (Slot &slot : old)
        if (!slot.name.isEmpty())
            insert(slot.name, slot.number);
}

} // namespace anketer
