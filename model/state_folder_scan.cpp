#include "model/state_folder_scan.h"

#include "model/draft_store.h"
#include "model/version_store.h"

#include <QDateTime>
#include <QDir>
#include <QMetaObject>

namespace anketer {

StateFolderScan::StateFolderScan(const QString &stateFolder, Done done, QObject *parent)
    : QObject(parent), m_done(std::move(done))
{
    m_thread = std::thread([this, stateFolder] { run(stateFolder); });
}

StateFolderScan::~StateFolderScan()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
}

void StateFolderScan::run(const QString &stateFolder)
{
    std::vector<StoredCopy> waiting;
    try {
        const QDir folder(stateFolder);
        const DraftStore drafts(folder.filePath(u"drafts"_qs));
        drafts.prune();
        if (m_stopping)
            return;
        VersionStore(folder.filePath(u"versions"_qs)).prune(QDateTime::currentDateTime());
        if (m_stopping)
            return;
        waiting = drafts.unclaimed();
    } catch (...) {
        // A folder that cannot be read has nothing waiting; the window tells
        // why copies cannot be kept when it first keeps one.
        waiting.clear();
    }
    if (m_stopping)
        return;
    // Queued to this object, whose destruction (which sets m_stopping before
    // waiting for this thread) drops the call if it has not run yet.
    QMetaObject::invokeMethod(
        this,
        [this, waiting = std::move(waiting)] {
            m_finished = true;
            if (m_done)
                m_done(waiting);
        },
        Qt::QueuedConnection);
}

} // namespace anketer
