#pragma once
// Which of the program's windows open at once this one is, counted from 0:
// the lowest number no running copy of the program holds, kept by a lock file
// in folder until the slot goes (or the program ends, however it ends). A
// second window opens a step aside from the first rather than exactly over it.

#include <QString>

#include <memory>

class QLockFile;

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
    std::unique_ptr<QLockFile> m_lock;
    int m_number = 0;
};

} // namespace anketer
