#pragma once
// The family of a questionnaire among the questionnaire files in the folder
// of its file: those whose travellers it names as spouse, child or parent,
// or that name it. The files are only read: one that cannot be read or
// opened is passed by, and none is changed.

#include "model/family_check.h"

#include <QDate>
#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace anketer {

class Questionnaire;

class FamilyFolder {
public:
    // current is the questionnaire as it stands (saved or not), file its
    // file; without a file there is no folder and no family.
    FamilyFolder(const Questionnaire &current, const QString &file);
    ~FamilyFolder();
    FamilyFolder(FamilyFolder &&) noexcept;
    FamilyFolder &operator=(FamilyFolder &&) noexcept;

    // Whether any file of the folder belongs to the family.
    bool empty() const { return m_members.size() < 2; }
    // The current questionnaire first (named by its file's name), then the
    // family's files by name, each named by its file's name.
    std::span<const FamilyMember> members() const { return m_members; }
    // The full path of a member's file.
    const QString &path(int member) const { return m_paths[size_t(member)]; }
    // Every disagreement between the members.
    std::vector<FamilyFinding> check(QDate today) const;
    std::vector<FamilyFinding> check() const;

private:
    std::vector<std::unique_ptr<Questionnaire>> m_others;
    std::vector<FamilyMember> m_members;
    std::vector<QString> m_paths;
};

} // namespace anketer
