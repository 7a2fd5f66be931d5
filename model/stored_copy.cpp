#include "model/stored_copy.h"

#include "model/component_name.h"
#include "model/document_file.h"
#include "model/file_name.h"
#include "model/state_folder.h"
#include "store/component_store.h"
#include "store/errors.h"
#include "store/streams.h"
#include "store/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <map>

#include <unistd.h>

namespace anketer {

namespace {

// The traveller's records come among the first of a questionnaire's records
// (the file keeps component order), well within this many bytes.
constexpr qint64 TravellerBytes = 64 * 1024;
// More than any one record takes (at most 782 bytes).
constexpr qint64 LongestRecord = 1024;

[[noreturn]] void cannotOpen(const QString &path, const QString &reason)
{
    throw EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

// A file larger than the computer's memory could never be opened as a questionnaire.
bool largerThanMemory(qint64 size)
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 && double(size) > double(pages) * double(pageSize);
}

QString travellerOf(const StoredCopy &copy)
{
    if (largerThanMemory(copy.size))
        cannotOpen(copy.path, QStringLiteral("It is larger than a questionnaire can be"));
    // Only a regular file of the user's own, never through a link.
    const QByteArray bytes = readPrivateFile(copy.path, TravellerBytes);
    static const std::array<QByteArrayView, 3> names = {
        "lbedSurname"_component, "lbedName"_component, "lbedPatronymic"_component};
    std::array<QString, 3> parts;
    std::array<bool, 3> seen = {};
    std::size_t found = 0;
    MemoryInStream stream(bytes);
    ReadFileHeader(stream);
    const bool whole = bytes.size() < TravellerBytes;
    // A record that the bytes read may cut short is not read: a damaged
    // record is told as the loader tells it, the end of what was read is not.
    while (found < names.size() && stream.position() < bytes.size() &&
           (whole || bytes.size() - stream.position() >= LongestRecord)) {
        const ComponentRecord record = ReadComponentRecord(stream);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (record.name == names[i] && !seen[i]) {
                parts[i] = fromWindows1251(shortStringOf(record.value)).trimmed();
                seen[i] = true;
                ++found;
            }
        }
    }
    QStringList traveller;
    for (const QString &part : parts)
        if (!part.isEmpty())
            traveller.append(part);
    return traveller.join(u' ');
}

} // namespace

void readTraveller(StoredCopy &copy)
{
    try {
        copy.traveller = travellerOf(copy);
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
        copy.size = entry.size();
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

std::vector<StoredCopy> pastLimits(const std::vector<StoredCopy> &newestFirst, int perFile,
                                   qint64 totalBytes)
{
    std::vector<StoredCopy> past;
    std::map<QString, int> perFileCount;
    qint64 total = 0;
    for (const StoredCopy &copy : newestFirst) {
        if (++perFileCount[copy.file] > perFile || total + copy.size > totalBytes) {
            past.push_back(copy);
            continue;
        }
        total += copy.size;
    }
    return past;
}

} // namespace anketer
