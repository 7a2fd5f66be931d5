#pragma once
// What the program does with the state folder at start-up, on a thread of its
// own so that the window is neither kept from the screen nor frozen by it:
// the earlier versions and the drafts past their limits go (the drafts that a
// running window holds stay), then the drafts that no window holds are listed
// for the line that says one is waiting. Every copy is read no further than
// its traveller's names (see readTraveller).

#include "model/stored_copy.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace anketer {

class StateFolderScan final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const std::vector<StoredCopy> &waiting)>;

    // Starts the scan of stateFolder (see model/state_folder.h) at once. done
    // is called on the thread that made the scan, in its event loop, with the
    // readable drafts that no window holds, newest first; not at all when the
    // scan is destroyed first.
    StateFolderScan(const QString &stateFolder, Done done, QObject *parent = nullptr);
    // Waits for the scan's thread, which stops at its next step.
    ~StateFolderScan() override;

    // Whether the scan has called done.
    bool finished() const { return m_finished; }

private:
    void run(const QString &stateFolder);

    Done m_done;
    std::atomic<bool> m_stopping = false;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace anketer
