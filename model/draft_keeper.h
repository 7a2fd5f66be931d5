#pragma once
// Keeps a draft of the questionnaire while it differs from what was last
// opened, saved or started fresh: written at most about a second after a
// change (the timer starts at the first change and is not pushed back by the
// ones after it, so steady typing is written every second), never more often
// than its own writing time allows (at most 5 % of the time), and at once
// when asked (closing). A change costs no more than starting a timer. When it
// fires, what Save would write is taken as a snapshot, which shares the
// lists' rows rather than copying them, and its bytes are made, compared and
// written on a thread of their own, so that typing goes on meanwhile; what
// the writing found is taken in on the keeper's thread when it ends. Closing
// waits for a writing under way and then writes at once. A draft that cannot
// be written stops nothing: the problem is told once.

#include "model/draft_store.h"
#include "model/questionnaire.h"
#include "model/questionnaire_snapshot.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <functional>
#include <future>
#include <memory>

namespace anketer {

class DraftKeeper final : public FieldObserver {
public:
    // Tracks the questionnaire's changes; drafts are written only once a store is set.
    explicit DraftKeeper(Questionnaire &questionnaire);
    ~DraftKeeper() override;
    DraftKeeper(const DraftKeeper &) = delete;
    DraftKeeper &operator=(const DraftKeeper &) = delete;

    // Waits for a writing under way to end first.
    void setStore(std::unique_ptr<DraftStore> store);
    const DraftStore *store() const { return m_store.get(); }

    // Told when the questionnaire differs from its baseline or no longer does.
    void setOnModifiedChanged(std::function<void(bool)> told) { m_onModified = std::move(told); }
    // Told why a draft could not be written, once until one is written again.
    void setOnProblem(std::function<void(const QString &)> told) { m_onProblem = std::move(told); }

    bool modified() const { return m_modified; }
    // Whether the questionnaire differs from its baseline and no draft holds
    // it: drafts are kept, and the last writing failed. Waits for a writing
    // under way to end.
    bool unkept();
    // The draft being kept, empty before the first one is written. Waits for
    // a writing under way to end.
    const QString &draftId();
    // The questionnaire file that a draft belongs to.
    void setFileName(const QString &file) { m_file = file; }

    // The questionnaire was replaced (New, Open; flush ran before): the draft
    // of what was there before is let go, kept for a window to restore when
    // it differed. What is there now equals baseline; an empty baseline (an
    // earlier version put back) equals no file, so its draft follows soon.
    void replaced(const QByteArray &baseline);
    // A restored draft goes on in its own draft (lock is its lock; flush
    // ran before); its content differs from every file. Without a lock (the
    // folder refused one) it goes on in a new draft.
    void restoredDraft(const QString &id, std::unique_ptr<QLockFile> lock);
    // The questionnaire was saved as bytes: its draft goes.
    void saved(const QByteArray &bytes);
    // Writes the draft now if the questionnaire differs (closing), after a
    // writing under way has ended.
    void flush();
    // Waits for a writing under way to end and takes in what it found.
    void settle();

    // How long the writing of a draft last took, in ms.
    qint64 lastWriteMs() const { return m_lastWriteMs; }

    void valueChanged(Field &) override { changed(); }
    void rowsInserted(Field &, qsizetype, qsizetype) override { changed(); }
    void rowChanged(Field &, qsizetype) override { changed(); }
    void rowRemoved(Field &, qsizetype) override { changed(); }
    void rowsReset(Field &) override { changed(); }
    void selectionChanged(Field &) override { changed(); }

private:
    // What one writing of the draft is given: it owns the draft's lock while it runs.
    struct Writing {
        QuestionnaireSnapshot snapshot;
        QByteArray baseline;
        QString file;
        const DraftStore *store = nullptr;
        QString id;
        std::unique_ptr<QLockFile> lock;
        bool written = false;
        quint64 changes = 0; // the keeper's count of changes when the snapshot was taken
    };
    // What it found, and the draft's lock back.
    struct Outcome {
        bool equal = false; // to the baseline: the draft was removed
        QString id;
        std::unique_ptr<QLockFile> lock;
        bool written = false;
        bool failed = false;
        QString why;
        qint64 ms = 0;
        quint64 changes = 0;
    };

    void changed();
    void tick();
    void setModified(bool modified);
    Writing nextWriting();
    // Writes the draft, or removes it when the questionnaire equals its
    // baseline; runs on any thread and touches nothing of the keeper.
    static Outcome write(Writing writing);
    void takeIn(Outcome outcome);
    void release();

    Questionnaire &m_questionnaire;
    std::unique_ptr<DraftStore> m_store;
    QByteArray m_baseline;
    QString m_file;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_timer;
    bool m_modified = false;
    bool m_written = false; // the draft file exists
    bool m_failing = false; // the last write failed and was told
    qint64 m_lastWriteMs = 0;
    quint64 m_changes = 0;
    quint64 m_writings = 0; // writings begun, to know whom a writing's end tells
    // The writing under way, if any; it tells the timer's thread when it ends.
    std::future<Outcome> m_writing;
    std::function<void(bool)> m_onModified;
    std::function<void(const QString &)> m_onProblem;
};

} // namespace anketer
