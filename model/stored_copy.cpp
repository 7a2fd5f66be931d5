#include "model/stored_copy.h"

#include "model/component_name.h"
#include "model/document_file.h"
#include "model/file_name.h"
#include "model/questionnaire.h"
#include "model/state_folder.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace anketer {

void readTraveller(StoredCopy &copy)
{
    try {
        Questionnaire loaded;
        loaded.openBytes(readKeptQuestionnaireFile(copy.path));
        QStringList parts;
        for (const char *name :
             {"lbedSurname"_component, "lbedName"_component, "lbedPatronymic"_component}) {
            const QString part = loaded.field(name).text().trimmed();
            if (!part.isEmpty())
                parts.append(part);
        }
        copy.traveller = parts.join(u' ');
        copy.problem.clear();
    } catch (...) {
        copy.problem = messageOf(std::current_exception());
        if (copy.problem.isEmpty())
            copy.problem = QStringLiteral("Unknown error");
    }
}

// The questionnaire file a copy belongs to, from its "<id>.file" beside it:
// the name's bytes as they are, blanks and bytes that are no UTF-8 included.
QString ownerFileOf(const QString &companion)
{
    QByteArray bytes;
    try {
        bytes = readPrivateFile(companion, 64 * 1024);
    } catch (const Exception &) {
        return {};
    }
    return fileNameFromNative(bytes);
}

QByteArray ownerFileBytes(const QString &file)
{
    return nativeFileName(file);
}

// Lists the folder: the program's copies by their ids, every other file
// (foreign or damaged) as one that cannot be read. Companions are not listed.
std::vector<StoredCopy> listCopies(const QString &folder, StoredCopy::Kind kind)
{
    std::vector<StoredCopy> copies;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString suffix = entry.suffix();
        const QString id = entry.completeBaseName();
        if (isCopyId(id) && (suffix == u"file"_qs || suffix == u"lock"_qs))
            continue;
        // A file being written, or left by a writer stopped meanwhile.
        if (isTemporaryName(entry.fileName()))
            continue;
        StoredCopy copy;
        copy.kind = kind;
        copy.path = entry.filePath();
        copy.time = entry.lastModified();
        if (!isOwnFile(copy.path)) {
            // Another user's file, or a link: never read, never removed.
            copy.problem = QStringLiteral("Не анкета Анкетера");
        } else if (isCopyId(id) && suffix == u"sha"_qs) {
            copy.id = id;
            // A version is dated by the time it was set aside, kept in its
            // name, never by its file's time; a draft by its last writing.
            if (kind == StoredCopy::Kind::Version)
                copy.time = copyIdTime(id);
            copy.file = ownerFileOf(QDir(folder).filePath(id + u".file"_qs));
        } else {
            copy.problem = QStringLiteral("Не анкета Анкетера");
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

void removeCopy(const StoredCopy &copy)
{
    // Only the user's own files go; another user's, or a link, stays.
    const auto remove = [](const QString &path) {
        if (isOwnFile(path))
            ::unlink(nativeFileName(path).constData());
    };
    remove(copy.path);
    if (!copy.id.isEmpty())
        remove(QFileInfo(copy.path).dir().filePath(copy.id + u".file"_qs));
}

void sortNewestFirst(std::vector<StoredCopy> &copies)
{
    std::stable_sort(copies.begin(), copies.end(), [](const StoredCopy &a, const StoredCopy &b) {
        if (a.time != b.time)
            return a.time > b.time;
        // Ids of one time tell their order in finer units.
        if (a.id != b.id)
            return a.id > b.id;
        return a.path < b.path;
    });
}

} // namespace anketer
