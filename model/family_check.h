#pragma once
// The questionnaires of one family checked against each other: where one
// traveller names another as spouse, child or parent, what the two files say
// of the same person (the name, the birth date, a shared home) must agree.
// Travellers are told apart by surname and name; a mention names a traveller
// when it begins with them (either order), a third word being the
// patronymic. Files that do not name each other give nothing. The check only
// reports: it changes no value.

#include <QDate>
#include <QString>

#include <span>
#include <vector>

namespace anketer {

class Questionnaire;

// One questionnaire of the family and how a finding names its file.
struct FamilyMember {
    QString file;
    const Questionnaire *questionnaire = nullptr;
};

// What one of the two files says.
struct FamilySide {
    int member = -1;    // in the members given
    int field = -1;     // component order index
    qsizetype row = -1; // the list row, from 0; -1 for a field's own value
    int column = -1;    // the list column; -1 for a field
    QString whose; // whose value the label names beside the traveller: "супруга", "отца"
    QString value; // the value as the file holds it, ready to show
    QString label; // in place of the field's own label where that says too little
};

struct FamilyFinding {
    const char *rule = nullptr; // stable, for scripts: "family-spouse-birthday"
    QString message;            // the Russian message
    FamilySide first, second;
};

// Every disagreement between members, for each pair in the order given.
// today is the day against which a date box left at its start value is
// recognised: such a date is not compared.
std::vector<FamilyFinding> checkFamily(std::span<const FamilyMember> members, QDate today);
std::vector<FamilyFinding> checkFamily(std::span<const FamilyMember> members);

// Whether either of the two travellers names the other as spouse, child or parent.
bool namesEachOther(const Questionnaire &one, const Questionnaire &other);

// The page of a side's field, from 1; its label as the user reads it.
int pageNumberOf(const FamilySide &side);
QString fieldLabelOf(const FamilySide &side);

// One side as a line shows it: 'page 4 "Дата рождения" супруга: 02.07.1983'
// (with ", row N" for a list row), after the file's name and a comma.
QString sideText(const FamilySide &side, std::span<const FamilyMember> members);
// Both sides, joined by "; ".
QString findingText(const FamilyFinding &finding, std::span<const FamilyMember> members);

} // namespace anketer
