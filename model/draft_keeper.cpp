#include "model/draft_keeper.h"

#include "model/state_folder.h"
#include "store/errors.h"

#include <QCoreApplication>

#include <algorithm>

namespace anketer {

namespace {

constexpr qint64 SoonestMs = 1000;
// Writing takes at most a twentieth of the time: 5 %.
constexpr qint64 WritingShare = 20;

} // namespace

DraftKeeper::DraftKeeper(Questionnaire &questionnaire) : m_questionnaire(questionnaire)
{
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout([this] { tick(); });
    m_baseline = m_questionnaire.saveBytes();
    m_questionnaire.addObserver(this);
}

DraftKeeper::~DraftKeeper()
{
    m_questionnaire.removeObserver(this);
}

void DraftKeeper::setStore(std::unique_ptr<DraftStore> store)
{
    m_store = std::move(store);
}

void DraftKeeper::changed()
{
    setModified(true);
    // Without an application's event loop no timer fires: flush writes then.
    if (!m_timer.isActive() && QCoreApplication::instance())
        m_timer.start(int(std::max(SoonestMs, m_lastWriteMs * WritingShare)));
}

void DraftKeeper::tick()
{
    keep();
}

void DraftKeeper::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_onModified)
        m_onModified(modified);
}

void DraftKeeper::keep()
{
    QElapsedTimer clock;
    clock.start();
    try {
        const QByteArray bytes = m_questionnaire.saveBytes();
        if (bytes == m_baseline) {
            setModified(false);
            if (m_written && m_store)
                m_store->remove(m_id);
            m_written = false;
            return;
        }
        setModified(true);
        if (!m_store)
            return;
        if (!m_lock) {
            const QString id = newCopyId();
            QString why;
            m_lock = m_store->claim(id, &why);
            if (!m_lock)
                throw EFCreateError(why);
            m_id = id;
        }
        m_store->write(m_id, bytes, m_file);
        m_written = true;
        if (m_failing) {
            m_failing = false;
            if (m_onProblem)
                m_onProblem(QString());
        }
    } catch (...) {
        if (!m_failing) {
            m_failing = true;
            if (m_onProblem)
                m_onProblem(messageOf(std::current_exception()));
        }
    }
    m_lastWriteMs = clock.elapsed();
}

void DraftKeeper::flush()
{
    m_timer.stop();
    keep();
}

void DraftKeeper::release()
{
    m_lock.reset();
    m_id.clear();
    m_written = false;
}

void DraftKeeper::replaced(const QByteArray &baseline)
{
    m_timer.stop();
    release();
    m_baseline = baseline;
    setModified(false);
    if (baseline.isEmpty())
        changed();
}

void DraftKeeper::restoredDraft(const QString &id, std::unique_ptr<QLockFile> lock)
{
    m_timer.stop();
    release();
    m_lock = std::move(lock);
    // Without its lock the draft stays where it is; a new one follows.
    if (m_lock)
        m_id = id;
    m_written = m_lock != nullptr;
    m_baseline.clear();
    changed();
}

void DraftKeeper::saved(const QByteArray &bytes)
{
    m_timer.stop();
    m_baseline = bytes;
    if (m_written && m_store)
        m_store->remove(m_id);
    m_written = false;
    setModified(false);
}

} // namespace anketer
