#pragma once
// The check of a questionnaire's content before it is printed: one table of
// rules, each with its id, its message and the function that reports its
// findings, run over a questionnaire without a window. Every rule looks at each
// value and each list row a fixed number of times, so a check takes time in
// proportion to the questionnaire's size. The check only reports: it
// changes no value.

#include <QDate>
#include <QString>

#include <span>
#include <vector>

namespace anketer {

class Questionnaire;
struct Finding;
struct CheckRun;

// A rule: what it looks for is said beside its row of the table, the
// fields it points at are those of each finding.
struct CheckRule {
    const char *id;      // stable, for scripts: "birthday-unset"
    const char *message; // the Russian message; %1, %2... are filled in by the rule
    void (*run)(CheckRun &run);
};

// One thing a rule found.
struct Finding {
    const CheckRule *rule = nullptr;
    // The components it points at, in component order indices; the first is
    // the one to show the user.
    std::vector<int> fields;
    qsizetype row = -1; // the list row, counted from 0; -1 for a field's own value
    // The last of a run of rows from row on that have this same finding; row for one row.
    qsizetype lastRow = -1;
    int column = -1; // the list column; -1 for the whole row or a field
    QString message;
    // The text that would mend the field (the keyboard layout's conversion); empty for none.
    QString replacement;
};

std::span<const CheckRule> checkRules();

// Runs every rule over questionnaire and gives the findings in the order of
// the pages and of their fields' Tab order. today is the day
// against which a date box left at its start value is recognised; dates in
// list rows are read in the current short date pattern, and a text that is
// not a date is not judged.
std::vector<Finding> checkQuestionnaire(const Questionnaire &questionnaire, QDate today);
// The same with some of the rules only (a benchmark measures each on its own).
std::vector<Finding> checkQuestionnaire(const Questionnaire &questionnaire, QDate today,
                                        std::span<const CheckRule> rules);
// The same with the current local day.
std::vector<Finding> checkQuestionnaire(const Questionnaire &questionnaire);

// The page a finding shows, numbered from 1 as the tabs are; 0 for a field
// off the pages.
int pageNumberOf(const Finding &finding);
// The caption the user reads next to the finding's field: a list column's
// caption for a finding in a list cell.
QString fieldLabelOf(const Finding &finding);

} // namespace anketer
