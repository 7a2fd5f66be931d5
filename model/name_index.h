#pragma once
// Component numbers by name, ASCII letter case ignored: an open-addressing
// table over a hash of the upper-cased name. A look-up folds the name as it
// hashes it, so it copies and allocates nothing.

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace anketer {

class NameIndex {
public:
    // A name already present keeps the number it was given first.
    void insert(const QByteArray &name, int number);
    // -1 for a name not present and for the empty name.
    int find(QByteArrayView name) const;

private:
    struct Slot {
        QByteArray name; // empty while the slot is free
        int number = -1;
    };

    static size_t hashOf(QByteArrayView name);
    void grow();

    std::vector<Slot> m_slots; // a power of two in size, at most half full
    qsizetype m_count = 0;
};

} // namespace anketer
