/*
 * Reads the *.sha files beside the current questionnaire once, at construction, and keeps those
 * linked to it by a mention. Later checks compare what was loaded then with the current
 * questionnaire as it stands, reached through a pointer, so the caller's object has to outlive
 * this one.
 */
#include "model/family_folder.h"

#include "model/document_file.h"
#include "model/questionnaire.h"
#include "store/date_serial.h"
#include "store/errors.h"

#include <QDir>
#include <QFileInfo>

namespace anketer {

FamilyFolder::FamilyFolder(const Questionnaire &current, const QString &file)
{
    if (file.isEmpty())
        return;
    const QFileInfo own(file);
    m_members.push_back({own.fileName(), &current});
    m_paths.push_back(own.absoluteFilePath());
    const QDir folder = own.absoluteDir();
    const QStringList names =
        folder.entryList({QStringLiteral("*.sha")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        const QString path = folder.absoluteFilePath(name);
        if (QFileInfo(path) == own)
            continue;
        auto other = std::make_unique<Questionnaire>();
        try {
            // Read as it is: a save of it cut short is mended only when it is opened.
            other->openBytes(readFileBytes(path));
        } catch (const Exception &) {
            continue;
        }
        if (!namesEachOther(current, *other))
            continue;
        // The pointer is taken before the move below empties other. The questionnaire stays on the
        // heap, so it remains valid while m_others grows or is moved.
        m_members.push_back({name, other.get()});
        m_paths.push_back(path);
        m_others.push_back(std::move(other));
    }
}

// Defined here because unique_ptr needs the complete Questionnaire to delete it.
FamilyFolder::~FamilyFolder() = default;
FamilyFolder::FamilyFolder(FamilyFolder &&) noexcept = default;
FamilyFolder &FamilyFolder::operator=(FamilyFolder &&) noexcept = default;

std::vector<FamilyFinding> FamilyFolder::check(QDate today) const
{
    if (empty())
        return {};
    return checkFamily(m_members, today);
}

std::vector<FamilyFinding> FamilyFolder::check() const
{
    return check(dateFromSerial(nowSerial()));
}

} // namespace anketer
