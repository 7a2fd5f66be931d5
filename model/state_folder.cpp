/*
 * Finds the per-user state directory, creates private directories and files, and makes and
 * recognises the ids that stored copies are named by. newCopyId and isCopyId must agree on the
 * form of an id, because listCopies treats a file whose base name fails the pattern as foreign.
 */
#include "model/state_folder.h"

#include "model/document_file.h"
#include "store/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

namespace anketer {

QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path is no state folder; the default takes its place.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.local/state"_qs;
    return QDir::cleanPath(base + u"/anketer"_qs);
}

void makePrivateFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    if (QFileInfo(path).isDir())
        return;
    const QString parent = QFileInfo(path).path();
    // The root is its own parent, which ends the recursion. Parents come first because mkdir makes
    // one level only.
    if (parent != path)
        makePrivateFolder(parent);
    // EEXIST counts as success, since another process can make the folder after the check above.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), systemErrorText(errno)));
}

void writePrivateFile(const QString &path, const QByteArray &bytes)
{
    // Asked before the write, because afterwards the file exists either way.
    const bool existed = QFileInfo::exists(path);
    writeFileAtomically(path, bytes);
    // A replacement keeps the old file's mode; a new file is made 0600.
    if (!existed)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString newCopyId()
{
    // Setting that bit keeps the random part at eight hex digits, as isCopyId demands: 0x2a
    // becomes 1000002a.
    return QDateTime::currentDateTime().toString(u"yyyyMMdd'T'HHmmsszzz"_qs) + u'-' +
           QString::number(QRandomGenerator::global()->generate() | 0x10000000u, 16);
}

bool isCopyId(const QString &id)
{
    static const QRegularExpression pattern(u"^[0-9]{8}T[0-9]{9}-[0-9a-f]{8}$"_qs);
    return pattern.match(id).hasMatch();
}

} // namespace anketer
