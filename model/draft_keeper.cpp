#include "model/draft_keeper.h"

#include "model/state_folder.h"
#include "store/errors.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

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
    // A writing under way ends before what it uses goes; what it found is
    // let go with the keeper (its lock too), as a window closing lets go of
    // its draft.
    if (m_writing.valid())
        m_writing.wait();
}

void DraftKeeper::setStore(std::unique_ptr<DraftStore> store)
{
    settle();
    m_store = std::move(store);
}

bool DraftKeeper::unkept()
{
    settle();
    return m_modified && m_store && m_failing;
}

const QString &DraftKeeper::draftId()
{
    settle();
    return m_id;
}

void DraftKeeper::changed()
{
    ++m_changes;
    setModified(true);
    // Without an application's event loop no timer fires: flush writes then.
    if (!m_timer.isActive() && QCoreApplication::instance())
        m_timer.start(int(std::max(SoonestMs, m_lastWriteMs * WritingShare)));
}

void DraftKeeper::tick()
{
    // One writing at a time: the next one waits its turn.
    if (m_writing.valid()) {
        m_timer.start(int(std::max(SoonestMs, m_lastWriteMs * WritingShare)));
        return;
    }
    const quint64 number = ++m_writings;
    m_writing = std::async(std::launch::async, [this, number, writing = nextWriting()]() mutable {
        Outcome outcome = write(std::move(writing));
        // The keeper waits for this writing before it goes, so its timer is
        // there to be told. Told late, after this writing was taken in and
        // another began, it waits for nothing.
        QMetaObject::invokeMethod(
            &m_timer,
            [this, number] {
                if (number == m_writings)
                    settle();
            },
            Qt::QueuedConnection);
        return outcome;
    });
}

void DraftKeeper::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_onModified)
        m_onModified(modified);
}

DraftKeeper::Writing DraftKeeper::nextWriting()
{
    Writing writing;
    writing.snapshot = QuestionnaireSnapshot(m_questionnaire);
    writing.baseline = m_baseline;
    writing.file = m_file;
    writing.store = m_store.get();
    writing.id = m_id;
    writing.lock = std::move(m_lock);
    writing.written = m_written;
    writing.changes = m_changes;
    return writing;
}

DraftKeeper::Outcome DraftKeeper::write(Writing writing)
{
    QElapsedTimer clock;
    clock.start();
    Outcome outcome;
    outcome.changes = writing.changes;
    try {
        QByteArray bytes = writing.snapshot.saveBytes();
        // The rows are let go at once, so that a list changed meanwhile
        // copies no more than it must.
        writing.snapshot = QuestionnaireSnapshot();
        if (bytes == writing.baseline) {
            outcome.equal = true;
            if (writing.written && writing.store)
                writing.store->remove(writing.id);
            writing.written = false;
        } else if (writing.store) {
            if (!writing.lock) {
                const QString id = newCopyId();
                QString why;
                writing.lock = writing.store->claim(id, &why);
                if (!writing.lock)
                    throw EFCreateError(why);
                writing.id = id;
            }
            writing.store->write(writing.id, bytes, writing.file);
            writing.written = true;
        }
    } catch (...) {
        outcome.failed = true;
        outcome.why = messageOf(std::current_exception());
    }
    outcome.id = std::move(writing.id);
    outcome.lock = std::move(writing.lock);
    outcome.written = writing.written;
    outcome.ms = clock.elapsed();
    return outcome;
}

void DraftKeeper::takeIn(Outcome outcome)
{
    m_id = std::move(outcome.id);
    m_lock = std::move(outcome.lock);
    m_written = outcome.written;
    if (outcome.equal && !outcome.failed) {
        // Equal to the baseline, unless it changed again since.
        if (outcome.changes == m_changes)
            setModified(false);
        return;
    }
    m_lastWriteMs = outcome.ms;
    if (outcome.failed) {
        if (!m_failing) {
            m_failing = true;
            if (m_onProblem)
                m_onProblem(outcome.why);
        }
        return;
    }
    setModified(true);
    if (m_store && m_failing) {
        m_failing = false;
        if (m_onProblem)
            m_onProblem(QString());
    }
}

void DraftKeeper::settle()
{
    if (!m_writing.valid())
        return;
    takeIn(m_writing.get());
}

void DraftKeeper::flush()
{
    m_timer.stop();
    settle();
    takeIn(write(nextWriting()));
}

void DraftKeeper::release()
{
    // The draft file itself stays; clearing m_written keeps a later keep or saved from removing
    // it.
    m_lock.reset();
    m_id.clear();
    m_written = false;
}

void DraftKeeper::replaced(const QByteArray &baseline)
{
    m_timer.stop();
    settle();
    release();
    m_baseline = baseline;
    setModified(false);
    if (baseline.isEmpty())
        changed();
}

void DraftKeeper::restoredDraft(const QString &id, std::unique_ptr<QLockFile> lock)
{
    m_timer.stop();
    settle();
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
    settle();
    m_baseline = bytes;
    if (m_written && m_store)
        m_store->remove(m_id);
    m_written = false;
    setModified(false);
}

} // namespace anketer
