#pragma once
// Which of the program's windows open at once this one is, counted from 0:
// the lowest number no running copy of the program holds, kept by a lock on a
// file in folder until the slot goes (or the program ends, however it ends:
// the system lets go of the lock then). A second window opens a step aside
// from the first rather than exactly over it. Taking a slot writes nothing
// and waits for no disk, as it comes before the window's first paint.

#include <QString>

namespace anketer {

class WindowSlot {
public:
    // Number 0 without a lock where folder cannot be made or every slot is held.
    explicit WindowSlot(const QString &folder);
    ~WindowSlot();
    WindowSlot(const WindowSlot &) = delete;
    WindowSlot &operator=(const WindowSlot &) = delete;

    int number() const { return m_number; }

private:
    int m_lock = -1; // the open lock file whose lock this slot holds
    int m_number = 0;
};

} // namespace anketer
