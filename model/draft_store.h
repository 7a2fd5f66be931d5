#pragma once
// The drafts folder: unsaved questionnaires kept while a window runs, so that
// closing, a crash or a power cut loses nothing. Each draft has a lock that
// the window keeping it holds; a draft whose lock nobody holds (its window
// closed or died) is unclaimed and may be taken by the next window.

#include "model/stored_copy.h"

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

namespace anketer {

class DraftStore {
public:
    // folder: usually stateFolder() + "/drafts"; made when first written.
    explicit DraftStore(QString folder);

    const QString &folder() const { return m_folder; }
    QString copyPath(const QString &id) const;

    // The draft's lock for this process, or nullptr when another running
    // window holds it or the folder refuses a lock (then nobody can take it);
    // why, when given, is then told the reason, and held whether it was the
    // other window.
    std::unique_ptr<QLockFile> claim(const QString &id, QString *why = nullptr,
                                     bool *held = nullptr) const;

    // Writes the draft atomically, with the questionnaire file it belongs to
    // (empty: never saved). Throws on failure; the previous draft stays.
    void write(const QString &id, const QByteArray &bytes, const QString &file) const;
    // Removes the draft's content and its file name; the lock stays with its holder.
    void remove(const QString &id) const;

    // Every draft and every other file in the folder (listed as unreadable),
    // newest first; readTraveller fills in the traveller when readContent.
    std::vector<StoredCopy> list(bool readContent = true) const;
    // The drafts that no running window holds and that can be read.
    std::vector<StoredCopy> unclaimed() const;

    // Removes the oldest drafts past the limits (as VersionStore counts them:
    // per questionnaire file, then the folder's size), never one that a
    // running window holds, nor a file that is not one of the program's drafts.
    void prune(int perFile = 20, qint64 totalBytes = 200LL * 1024 * 1024) const;

private:
    QString m_folder;
};

} // namespace anketer
