/*
 * Checks the component catalogue, the table that describes the main window's controls, against
 * lists, counts and sizes written out here. The tests read the rows through catalogue() and turn
 * names into row numbers with indexOf, and the small helpers at the top make C strings comparable
 * and filter rows by tag. Several checks depend on row order, because the table's order is also
 * the order of document fields and of nested containers. Parameterized tests repeat one check per
 * kind, page or list. The tests share no changing state, so they can run in any order, but a
 * changed row often needs its expected values changed in more than one of them.
 */
#include "model/catalogue.h"
#include "model/component_name.h"
#include "model/questionnaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace anketer {
namespace {

// Lets the tests compare text instead of pointers. A string_view must not be built from a null
// pointer, so null becomes an empty view; a missing text and "" therefore compare equal here, and
// tests that must tell them apart check the pointer itself.
std::string_view sv(const char *text)
{
    return text ? std::string_view(text) : std::string_view();
}

// Changes the letters a to z and leaves other bytes alone, whatever the locale, so the bytes of a
// Cyrillic letter in UTF-8 pass through whole. "lbedSurname" becomes "LBEDSURNAME".
std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return result;
}

// Throws for an unknown name, which GoogleTest reports as a failure of the running test; without
// the check, -1 cast to size_t would index far past the table. The reference points into the table
// itself, so it stays valid after the call.
const CatalogueEntry &entry(const char *name)
{
    const int index = indexOf(name);
    if (index < 0)
        throw std::runtime_error(std::string("no component ") + name);
    return catalogue()[size_t(index)];
}

// Holds borrowed pointers, to string literals or to the texts of table rows, and frees nothing.
struct NamedClass {
    const char *name;
    const char *className;
};

// Collects the rows with this tag in table order, so comparing the result with a list checks the
// order as well as the contents.
std::vector<NamedClass> withTag(qint32 tag)
{
    std::vector<NamedClass> result;
    for (const CatalogueEntry &e : catalogue())
        if (e.tag == tag)
            result.push_back({e.name, className(e.kind)});
    return result;
}

void expectSameSequence(const std::vector<NamedClass> &actual,
                        const std::vector<NamedClass> &expected)
{
    // The loop indexes actual by the length of expected, so the sizes must agree first. A failed
    // ASSERT leaves this helper only; the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Positions are reported from 1, so a mismatch at i = 0 reads "position 1".
        EXPECT_EQ(sv(actual[i].name), sv(expected[i].name)) << "position " << i + 1;
        EXPECT_EQ(sv(actual[i].className), sv(expected[i].className)) << expected[i].name;
    }
}

// A name, a list column or a choice written in the code is checked against
// the very rows the program runs on.
TEST(Catalogue, CheckedNamesAreTheTablesRows)
{
    // Equal address and equal size together show that the run-time view covers the whole of the
    // array that the compile-time checks read.
    EXPECT_EQ(catalogue().data(), std::data(catalogue_table::Entries));
    EXPECT_EQ(catalogue().size(), std::size(catalogue_table::Entries));
    // These are evaluated while compiling, so a renamed component or a moved column stops the
    // build instead of failing a test run. Columns and choices count from 0: 4 is the fifth and
    // last family status.
    static_assert(std::string_view("lbedBurnPlace"_component) == "lbedBurnPlace");
    static_assert(listColumn("lvChildren"_component, "dtpChildBirthday"_component) == 1);
    static_assert(listColumn("lvCountries"_component, "lbedCountryWhere"_component) == 5);
    static_assert(comboChoice("cbxFamilyStatus"_component, "вдова(ец)") == 4);
    // Goes round in a circle: the editor's name gives a column number, and the column at that
    // number must name the same editor.
    EXPECT_EQ(
        sv(columns(indexOf(
            "lvCountries"))[size_t(listColumn("lvCountries"_component, "dtpVisaDate"_component))]
               .editor),
        sv("dtpVisaDate"));
}

TEST(Catalogue, HoldsEveryComponentOnceAndFindsItByName)
{
    const auto entries = catalogue();
    ASSERT_EQ(entries.size(), size_t(ComponentCount));
    // The number is written out because the check above would still pass if the table and its
    // constant changed together. Adding or removing a component means changing it here.
    EXPECT_EQ(ComponentCount, 157);

    // Names are gathered in upper case because lookup ignores ASCII case: two names that differ
    // only in case could not both be found.
    std::set<std::string> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_NE(entries[i].name, nullptr) << "row " << i;
        EXPECT_TRUE(seen.insert(upper(entries[i].name)).second)
            << entries[i].name << " clashes with another name in ASCII upper case";
        // A lookup must lead back to the row it started from, since row numbers serve as component
        // numbers in the other calls.
        EXPECT_EQ(indexOf(entries[i].name), int(i)) << entries[i].name;
    }

    EXPECT_EQ(sv(entries.front().name), "sbInfo");
    EXPECT_EQ(sv(entries.back().name), "Timer1");
    // Unknown, empty and null names give -1 alike, so callers need a single test for failure.
    EXPECT_EQ(indexOf("noSuchControl"), -1);
    EXPECT_EQ(indexOf(""), -1);
    EXPECT_EQ(indexOf(nullptr), -1);
    EXPECT_EQ(indexOf("LBEDSURNAME"), indexOf("lbedSurname")); // a file's case rule
}

TEST(Catalogue, EveryContainerComesBeforeItsContents)
{
    const auto entries = catalogue();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].container)
            continue;
        const int container = indexOf(entries[i].container);
        // Has to come before the next check, which an unknown container's -1 would pass.
        ASSERT_GE(container, 0) << entries[i].name << " in unknown " << entries[i].container;
        EXPECT_LT(container, int(i)) << entries[i].name;
    }
    // Depth first: once a container's run of descendants ends, nothing returns to it.
    std::vector<std::string_view> open; // containers from the window down
    // The stack holds the path from the window down to the row before. With A, then B and C both
    // in A: after B it is A, B; C pops B, finds A and leaves A, C.
    for (const CatalogueEntry &e : entries) {
        // A row without a container has an empty container name, which equals no component's name,
        // so it clears the stack. A later row that still claims A as its container then finds
        // nothing open.
        while (!open.empty() && open.back() != sv(e.container))
            open.pop_back();
        if (e.container) {
            ASSERT_FALSE(open.empty()) << e.name << " comes after its container's contents ended";
        }
        // Each row is pushed, whether or not it holds anything, because the next row may lie in
        // it; a row without contents is popped again when its sibling comes.
        open.push_back(e.name);
    }
}

TEST(Catalogue, DocumentFieldsInFileOrder)
{
    // The order is part of the check, not just the membership: swapping two lines here or two rows
    // in the table fails the test.
    const std::vector<NamedClass> expected = {
        {"dtpDate", "TDateTimePicker"},
        {"lbedSurname", "TLabeledEdit"},
        {"lbedName", "TLabeledEdit"},
        {"lbedPatronymic", "TLabeledEdit"},
        {"lbedFormerNames", "TLabeledEdit"},
        {"dtpBirthday", "TDateTimePicker"},
        {"lbedBurnPlace", "TLabeledEdit"},
        {"chbxArmy", "TCheckBox"},
        {"lbedArmy", "TLabeledEdit"},
        {"cbxFamilyStatus", "TComboBox"},
        {"lbedHomeIndex", "TLabeledEdit"},
        {"lbedHomeAddress", "TLabeledEdit"},
        {"lbedRealIndex", "TLabeledEdit"},
        {"lbedRealAddress", "TLabeledEdit"},
        {"lbedRealPhone", "TLabeledEdit"},
        {"lbedRegisterPhone", "TLabeledEdit"},
        {"lbedResponsiblePerson", "TLabeledEdit"},
        {"lbedRegistered", "TLabeledEdit"},
        {"lbedJob", "TLabeledEdit"},
        {"lbedJobYear", "TLabeledEdit"},
        {"lbedYearPay", "TLabeledEdit"},
        {"lbedFirmPhone", "TLabeledEdit"},
        {"lbedFirmFax", "TLabeledEdit"},
        {"lbedFirmEMail", "TLabeledEdit"},
        {"lbedFirmName", "TLabeledEdit"},
        {"lbedFirmAddress", "TLabeledEdit"},
        {"lbedIfNoJob", "TLabeledEdit"},
        {"lbedPartnerName", "TLabeledEdit"},
        {"dtpPartnerBirthday", "TDateTimePicker"},
        {"lbedPartnerFormerName", "TLabeledEdit"},
        {"lbedPartnerRealAddress", "TLabeledEdit"},
        {"chbxPartnerWithYou", "TCheckBox"},
        {"lvChildren", "TListView"},
        {"lvBrothers", "TListView"},
        {"lbedFatherName", "TLabeledEdit"},
        {"dtpFatherBirthday", "TDateTimePicker"},
        {"chbxFatherDead", "TCheckBox"},
        {"dtpFatherDeathday", "TDateTimePicker"},
        {"lbedFatherAddress", "TLabeledEdit"},
        {"lbedMotherName", "TLabeledEdit"},
        {"dtpMotherBirthday", "TDateTimePicker"},
        {"chbxMotherDead", "TCheckBox"},
        {"dtpMotherDeathday", "TDateTimePicker"},
        {"lbedMotherAddress", "TLabeledEdit"},
        {"chbxFatherWithYou", "TCheckBox"},
        {"chbxMotherWithYou", "TCheckBox"},
        {"lvFriends", "TListView"},
        {"lvCountries", "TListView"},
    };
    // Ties the constant to this list, and the comparison below ties the list to the rows tagged
    // -1, so a new document field has to be entered in each of the three.
    ASSERT_EQ(expected.size(), size_t(DocumentFieldCount));
    expectSameSequence(withTag(-1), expected);
}

TEST(Catalogue, EntryEditors)
{
    // The controls in which one entry of a list is typed, grouped by list: five for children, five
    // for brothers, two for friends and six for countries. These match the column counts of the
    // four lists further down.
    const std::vector<NamedClass> expected = {
        {"lbedChildName", "TLabeledEdit"},
        {"dtpChildBirthday", "TDateTimePicker"},
        {"lbedChildPartner", "TLabeledEdit"},
        {"seChildChildrenCount", "TSpinEdit"},
        {"chbxChildWithYou", "TCheckBox"},
        {"lbedBrotherName", "TLabeledEdit"},
        {"dtpBrotherBirthday", "TDateTimePicker"},
        {"lbedBrotherPartner", "TLabeledEdit"},
        {"seBrotherChildrenCount", "TSpinEdit"},
        {"chbxBrotherWithYou", "TCheckBox"},
        {"lbedFriendName", "TLabeledEdit"},
        {"dtpFriendBirthday", "TDateTimePicker"},
        {"dtpVisaStart", "TDateTimePicker"},
        {"dtpVisaEnd", "TDateTimePicker"},
        {"cbxCountry", "TComboBox"},
        {"dtpVisaDate", "TDateTimePicker"},
        {"lbedVisaType", "TLabeledEdit"},
        {"lbedCountryWhere", "TLabeledEdit"},
    };
    ASSERT_EQ(expected.size(), size_t(EntryEditorCount));
    expectSameSequence(withTag(-2), expected);

    // Rules out a fourth tag value. A row with a mistyped tag would otherwise just be missing from
    // both lists, with nothing to show why.
    for (const CatalogueEntry &e : catalogue())
        EXPECT_TRUE(e.tag == 0 || e.tag == -1 || e.tag == -2) << e.name;
}

struct ClassCount {
    Kind kind;
    int count;
};

// GoogleTest finds this function through the parameter's type, so it must stand in the same
// namespace as that type. Without it a failure would show the parameter as raw bytes.
void PrintTo(const ClassCount &count, std::ostream *out)
{
    *out << className(count.kind);
}

// Empty on purpose: it only binds the parameter type to the test below.
class CatalogueClassCount : public testing::TestWithParam<ClassCount> {};

TEST_P(CatalogueClassCount, MatchesTheLayout)
{
    const auto entries = catalogue();
    // The lambda captures nothing because GetParam is a static member of the fixture.
    const auto count = std::count_if(entries.begin(), entries.end(), [](const CatalogueEntry &e) {
        return e.kind == GetParam().kind;
    });
    EXPECT_EQ(count, GetParam().count);
}

// The counts add up to 148, so nine of the 157 components are of kinds not listed here. A new
// component of a listed kind changes its number here and the total in the earlier test.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CatalogueClassCount,
    testing::Values(ClassCount{Kind::LabeledEdit, 37},
                    ClassCount{Kind::DateTimePicker, 13},
                    ClassCount{Kind::CheckBox, 8}, ClassCount{Kind::ComboBox, 2},
                    ClassCount{Kind::SpinEdit, 2}, ClassCount{Kind::ListView, 4},
                    ClassCount{Kind::StaticText, 8},
                    ClassCount{Kind::GroupBox, 12}, ClassCount{Kind::BitBtn, 20},
                    ClassCount{Kind::TabSheet, 8}, ClassCount{Kind::Label, 20},
                    ClassCount{Kind::MenuItem, 9}, ClassCount{Kind::Action, 2},
                    ClassCount{Kind::Panel, 3}),
    [](const testing::TestParamInfo<ClassCount> &info) {
        // The result becomes part of the test's name, which must be unique and made of letters and
        // digits; class names such as TLabeledEdit meet that.
        return std::string(className(info.param.kind));
    });

// The focus order of one page as the window builds it: the page's children by
// tab order, a group box standing for its own children in its place.
void appendTabSequence(std::string_view container, std::vector<std::string> &sequence)
{
    // Pointers to rows are enough, because the table outlives the call. A negative tab order means
    // the row is no Tab stop, so it is left out here.
    std::vector<const CatalogueEntry *> children;
    for (const CatalogueEntry &e : catalogue())
        if (sv(e.container) == container && e.tabOrder >= 0)
            children.push_back(&e);
    // Rows with equal tab orders would keep their table order; a separate test below makes sure
    // that a container has no such pair.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto *a, const auto *b) { return a->tabOrder < b->tabOrder; });
    for (const CatalogueEntry *child : children) {
        // A group box adds its children at its own place and never its own name, so an empty one
        // adds nothing. The recursion ends because containers come before their contents in the
        // table, which rules out a cycle.
        if (child->kind == Kind::GroupBox)
            appendTabSequence(child->name, sequence);
        else
            sequence.emplace_back(child->name);
    }
}

struct PageTabs {
    const char *page;
    std::vector<std::string> sequence;
};

void PrintTo(const PageTabs &tabs, std::ostream *out)
{
    *out << tabs.page;
}

class CatalogueTabSequence : public testing::TestWithParam<PageTabs> {};

TEST_P(CatalogueTabSequence, FollowsTheTabOrders)
{
    std::vector<std::string> sequence;
    appendTabSequence(GetParam().page, sequence);
    EXPECT_EQ(sequence, GetParam().sequence);
}

// Focus order is not document order. On tsPosition the focus goes from lbedYearPay to lbedJobYear,
// while the document stores lbedJobYear first; on tsParents chbxFatherWithYou follows the father's
// address, while the document keeps it after the mother's fields.
INSTANTIATE_TEST_SUITE_P(
    Pages, CatalogueTabSequence,
    testing::Values(
        PageTabs{"tsPersonalInfo",
                 {"lbedSurname", "lbedName", "lbedPatronymic", "lbedFormerNames", "dtpBirthday",
                  "lbedBurnPlace", "chbxArmy", "lbedArmy", "cbxFamilyStatus"}},
        PageTabs{"tsAddress",
                 {"lbedHomeIndex", "lbedHomeAddress", "lbedRealIndex", "lbedRealAddress",
                  "lbedRealPhone", "lbedRegisterPhone", "lbedResponsiblePerson", "lbedRegistered"}},
        PageTabs{"tsPosition",
                 {"lbedJob", "lbedYearPay", "lbedJobYear", "lbedFirmName", "lbedFirmAddress",
                  "lbedFirmPhone", "lbedFirmFax", "lbedFirmEMail", "lbedIfNoJob"}},
        PageTabs{"tsPartnerChildren",
                 {"lbedPartnerName", "dtpPartnerBirthday", "lbedPartnerFormerName",
                  "lbedPartnerRealAddress", "chbxPartnerWithYou", "lbedChildName",
                  "dtpChildBirthday", "lbedChildPartner", "seChildChildrenCount",
                  "chbxChildWithYou", "bbChildAdd", "bbChildDelete", "bbChildEdit", "lvChildren"}},
        PageTabs{"tsBrothers",
                 {"lbedBrotherName", "dtpBrotherBirthday", "lbedBrotherPartner",
                  "seBrotherChildrenCount", "chbxBrotherWithYou", "bbBrotherAdd", "bbBrotherDelete",
                  "bbBrotherEdit", "lvBrothers"}},
        PageTabs{"tsParents",
                 {"lbedFatherName", "dtpFatherBirthday", "chbxFatherDead", "dtpFatherDeathday",
                  "lbedFatherAddress", "chbxFatherWithYou", "lbedMotherName", "dtpMotherBirthday",
                  "chbxMotherDead", "dtpMotherDeathday", "lbedMotherAddress", "chbxMotherWithYou"}},
        PageTabs{"tsFriends",
                 {"lbedFriendName", "dtpFriendBirthday", "bbFriendAdd", "bbFriendDelete",
                  "bbFriendEdit", "lvFriends"}},
        PageTabs{"tsFormerCounties",
                 {"dtpVisaStart", "dtpVisaEnd", "cbxCountry", "dtpVisaDate", "lbedVisaType",
                  "lbedCountryWhere", "bbCountryAdd", "bbCountryDelete", "bbCountryEdit",
                  "lvCountries"}}),
    [](const testing::TestParamInfo<PageTabs> &info) { return std::string(info.param.page); });

TEST(Catalogue, TabOrdersAreDistinctWithinEachContainer)
{
    // Keyed by container because tab orders count within one container: two group boxes may both
    // have a child numbered 0. Rows without a container share the empty key.
    std::map<std::string_view, std::set<int>> used;
    for (const CatalogueEntry &e : catalogue()) {
        // Negative values mark rows that are no Tab stops, and many rows share them, so they must
        // not count as repeats.
        if (e.tabOrder < 0)
            continue;
        EXPECT_TRUE(used[sv(e.container)].insert(e.tabOrder).second)
            << e.name << " repeats tab order " << e.tabOrder << " in " << sv(e.container);
    }
    // Nothing outside the pages is a Tab stop, so Tab never leaves the page shown.
    for (const char *name : {"bbNew", "bbOpen", "bbSave", "bbSaveAs", "bbAbout", "bbExit", "bbPrev",
                             "bbNext", "dtpDate", "lbDate"})
        EXPECT_EQ(entry(name).tabOrder, -1) << name;
}

TEST(Catalogue, HintsOnlyOnButtonsTheSixFieldsAndTheActions)
{
    // Starts with the eight names that are not buttons; the loop below adds the buttons by kind.
    // Comparing whole sets catches a button without a hint as well as a hint on some other
    // component.
    std::set<std::string> expected = {"lbedFormerNames", "lbedRealIndex", "lbedRealAddress",
                                      "lbedFirmPhone",   "lbedFirmName",  "lbedFirmAddress",
                                      "actNextPage",     "actPrevPage"};
    for (const CatalogueEntry &e : catalogue())
        if (e.kind == Kind::BitBtn)
            expected.insert(e.name);

    std::set<std::string> actual;
    // A null hint and an empty one both count as no hint.
    for (const CatalogueEntry &e : catalogue())
        if (e.hint && *e.hint)
            actual.insert(e.name);
    EXPECT_EQ(actual, expected);

    // The entry-list buttons are named for their command and hint it.
    const std::vector<std::pair<std::string_view, std::string_view>> commands = {
        {"Add", "Добавить"}, {"Delete", "Удалить"}, {"Edit", "Исправить"}};
    int listButtons = 0;
    for (const char *list : {"Child", "Brother", "Friend", "Country"}) {
        for (const auto &[command, hint] : commands) {
            // The name is put together from the list and the command: "bb", "Child" and "Add" give
            // "bbChildAdd". A button named otherwise makes entry throw.
            const std::string name = std::string("bb") + list + std::string(command);
            EXPECT_EQ(sv(entry(name.c_str()).hint), hint) << name;
            ++listButtons;
        }
    }
    EXPECT_EQ(listButtons, 12);
    // A page button shows the hint of the action it runs.
    EXPECT_EQ(sv(entry("bbNext").hint), sv(entry("actNextPage").hint));
    EXPECT_EQ(sv(entry("bbPrev").hint), sv(entry("actPrevPage").hint));
}

TEST(Catalogue, LabelsFocusAFieldBesideThem)
{
    // Labelled edits are missing here because they carry their own caption, which another test
    // requires to be present.
    const std::set<Kind> focusable = {Kind::DateTimePicker,
                                               Kind::SpinEdit, Kind::ComboBox};
    int labelsWithTarget = 0;
    for (const CatalogueEntry &e : catalogue()) {
        if (!e.focusTarget)
            continue;
        ++labelsWithTarget;
        EXPECT_EQ(e.kind, Kind::Label) << e.name;
        // Throws if the label points at a name that is not in the table, so a renamed control
        // cannot leave a label behind unnoticed.
        const CatalogueEntry &target = entry(e.focusTarget);
        EXPECT_EQ(sv(target.container), sv(e.container)) << e.name;
        EXPECT_TRUE(focusable.count(target.kind)) << e.name << " -> " << target.name;
    }
    // There are 13 date pickers, 2 spin edits and 2 combo boxes, 17 in all. Leaving out
    // cbxFamilyStatus gives 16, and as the last loop finds one label for each of those, no label
    // points at cbxFamilyStatus.
    EXPECT_EQ(labelsWithTarget, 16);
    // A label that marks an accelerator must have somewhere to send it.
    for (const CatalogueEntry &e : catalogue()) {
        if (e.kind == Kind::Label && sv(e.text).find('&') != std::string_view::npos) {
            EXPECT_NE(e.focusTarget, nullptr) << e.name;
        }
    }

    // Each picker, spin edit and the country list is reached by exactly one label.
    for (const CatalogueEntry &e : catalogue()) {
        if (!focusable.count(e.kind) || sv(e.name) == "cbxFamilyStatus")
            continue;
        const auto entries = catalogue();
        const auto labels = std::count_if(entries.begin(), entries.end(), [&](const auto &l) {
            // A label without a target compares as empty text and so matches no component.
            return sv(l.focusTarget) == sv(e.name);
        });
        EXPECT_EQ(labels, 1) << e.name;
    }
}

TEST(Catalogue, TextFieldSettings)
{
    for (const CatalogueEntry &e : catalogue()) {
        const bool labelled = e.kind == Kind::LabeledEdit;
        // Compares two truth values, so it fails both for a labelled edit without a label position
        // and for another kind of component that has one.
        EXPECT_EQ(e.labelPosition != LabelPosition::None, labelled) << e.name;
        if (labelled) {
            // Null is checked apart from the empty text below, because sv would make the two look
            // the same.
            ASSERT_NE(e.text, nullptr) << e.name;
            EXPECT_FALSE(sv(e.text).empty()) << e.name;
            // Short enough that every typed text fits one 255-byte text record.
            EXPECT_GE(e.limit, 4) << e.name;
            EXPECT_LE(e.limit, 80) << e.name;
            EXPECT_EQ(e.height, 21) << e.name;
        }
        if (e.kind == Kind::SpinEdit) {
            EXPECT_EQ(e.limit, 16) << e.name;
        }
        if (e.kind == Kind::DateTimePicker) {
            EXPECT_EQ(e.width, 89) << e.name;
            EXPECT_EQ(e.height, 21) << e.name;
        }
    }
    // Page 1 to 3 put the labels left of the boxes, the other pages above them.
    EXPECT_EQ(entry("lbedSurname").labelPosition, LabelPosition::Left);
    // The samples sit at the border between the two styles: lbedIfNoJob ends the Tab sequence of
    // the third page and lbedPartnerName begins that of the fourth.
    EXPECT_EQ(entry("lbedIfNoJob").labelPosition, LabelPosition::Left);
    EXPECT_EQ(entry("lbedPartnerName").labelPosition, LabelPosition::Above);
    EXPECT_EQ(entry("lbedCountryWhere").labelPosition, LabelPosition::Above);

    // In the Tab sequence each of the three comes straight after a check box: chbxArmy,
    // chbxFatherDead and chbxMotherDead.
    std::set<std::string> disabled;
    for (const CatalogueEntry &e : catalogue())
        if (e.startsDisabled)
            disabled.insert(e.name);
    EXPECT_EQ(disabled,
              (std::set<std::string>{"lbedArmy", "dtpFatherDeathday", "dtpMotherDeathday"}));
}

TEST(Catalogue, ChildrenLieInsideTheirContainers)
{
    for (const CatalogueEntry &e : catalogue()) {
        // Components outside a container, and those with a negative left edge, have no place
        // inside a box to check.
        if (!e.container || e.left < 0)
            continue;
        const CatalogueEntry &box = entry(e.container);
        // Stops here if the container has no width, since the comparisons below would then say
        // nothing about the child.
        ASSERT_GT(box.width, 0) << e.name << " placed in " << box.name << " without a size";
        const int width = e.width < 0 ? 0 : e.width; // self-sized label
        // Positions count from the container's own corner, so its place in the window does not
        // enter into it. A child may touch the edge: left 10 and width 90 fit a box 100 wide,
        // width 91 does not.
        EXPECT_LE(e.left + width, box.width) << e.name << " in " << box.name;
        EXPECT_LE(e.top + e.height, box.height) << e.name << " in " << box.name;
    }
}

TEST(Catalogue, AreasStackDownTheWholeWindow)
{
    // Top to bottom they fill the 772 x 446 client area without gap or overlap.
    int top = 0;
    // The names must stand in order from top to bottom, because each area is expected to start
    // where the one before it ended.
    for (const char *area : {"pnTop", "pnPersonalInfo", "pcPages", "pnBottom", "sbInfo"}) {
        const CatalogueEntry &e = entry(area);
        EXPECT_EQ(e.container, nullptr) << area;
        EXPECT_EQ(e.left, 0) << area;
        EXPECT_EQ(e.width, 772) << area;
        // Here top is the sum of the heights so far. A gap or an overlap therefore shows at the
        // area just below it, and the sum after the last area is the height of the window.
        EXPECT_EQ(e.top, top) << area;
        top += e.height;
    }
    EXPECT_EQ(top, 446);

    // Every page starts with its title strip across the page's full width.
    for (const CatalogueEntry &e : catalogue()) {
        if (e.kind != Kind::StaticText)
            continue;
        const CatalogueEntry &page = entry(e.container);
        EXPECT_EQ(page.kind, Kind::TabSheet) << e.name;
        EXPECT_EQ(e.width, page.width) << e.name;
        EXPECT_EQ(e.height, 20) << e.name;
        EXPECT_EQ(e.fontPixels, 13) << e.name;
        EXPECT_TRUE(e.bold) << e.name;
    }
}

TEST(Catalogue, PageTabsAndMenuBarHaveDistinctAccelerators)
{
    // Alt+letter picks a page tab before the page's own labels; two tabs with
    // one letter would leave one of them unreachable.
    std::set<std::string> letters;
    int pages = 0;
    for (const CatalogueEntry &e : catalogue()) {
        if (e.kind != Kind::TabSheet)
            continue;
        ++pages;
        // The accelerators have to differ among tabs of one control, so each page must belong to
        // pcPages.
        EXPECT_EQ(sv(e.container), "pcPages");
        const std::string_view text = sv(e.text);
        // The mark has to be the first character, because the next line takes the letter from
        // bytes 1 and 2.
        ASSERT_EQ(text.substr(0, 1), "&") << e.name;
        // The marked letter is one Cyrillic character: two bytes of UTF-8.
        EXPECT_TRUE(letters.insert(std::string(text.substr(1, 2))).second) << e.name;
    }
    EXPECT_EQ(pages, 8);

    std::set<std::string> shortcuts;
    for (const CatalogueEntry &e : catalogue()) {
        if (e.shortcut) {
            // A set drops repeats silently, so the result of each insert is checked; otherwise two
            // commands with one shortcut would still pass the comparison below.
            EXPECT_TRUE(shortcuts.insert(e.shortcut).second) << e.name;
        }
    }
    EXPECT_EQ(shortcuts, (std::set<std::string>{"Ctrl+N", "Ctrl+O", "Ctrl+S", "F1", "Ctrl+Right",
                                                "Ctrl+Left"}));
}

// One list's expected number of columns and the sum of their widths in the table.
struct ListShape {
    const char *list;
    int columns;
    int totalWidth;
};

void PrintTo(const ListShape &shape, std::ostream *out)
{
    *out << shape.list;
}

class CatalogueListColumns : public testing::TestWithParam<ListShape> {};

TEST_P(CatalogueListColumns, ColumnsOfEachList)
{
    // The function needs its namespace here: the new variable has the same name and already hides
    // it within its own initializer.
    const auto columns = anketer::columns(indexOf(GetParam().list));
    // Must stop the test on a mismatch, since front() below may not be called on an empty list.
    ASSERT_EQ(int(columns.size()), GetParam().columns);
    int width = 0;
    for (const ListColumn &column : columns) {
        EXPECT_NE(column.caption, nullptr);
        width += column.width;
    }
    EXPECT_EQ(width, GetParam().totalWidth);
    // The first column shows the row caption, left-aligned in every list.
    EXPECT_EQ(columns.front().alignment, ColumnAlignment::Left);
    EXPECT_EQ(entry(GetParam().list).kind, Kind::ListView);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CatalogueListColumns,
    testing::Values(ListShape{"lvChildren", 5, 713}, ListShape{"lvBrothers", 5, 713},
                    ListShape{"lvFriends", 2, 413}, ListShape{"lvCountries", 6, 745}),
    [](const testing::TestParamInfo<ListShape> &info) { return std::string(info.param.list); });

TEST(Catalogue, ListsDifferWhereTheirRowsDo)
{
    const auto children = anketer::columns(indexOf("lvChildren"));
    const auto brothers = anketer::columns(indexOf("lvBrothers"));
    // Both lists have five columns and a total width of 713, so the shape test cannot tell them
    // apart; the third column, at index 2, is where caption and alignment differ.
    EXPECT_EQ(sv(children[2].caption), "ФИО супруга(и)");
    EXPECT_EQ(children[2].alignment, ColumnAlignment::Left);
    EXPECT_EQ(sv(brothers[2].caption), "ФИО супруга");
    EXPECT_EQ(brothers[2].alignment, ColumnAlignment::Centre);
    // A component that is no list and a failed lookup's -1 both give an empty result, so
    // columns(indexOf(name)) can be written without a check in between.
    EXPECT_TRUE(anketer::columns(indexOf("lbedSurname")).empty());
    EXPECT_TRUE(columns(-1).empty());
}

TEST(Catalogue, ChoiceListsAndTheTripsNotice)
{
    const auto family = comboItems(indexOf("cbxFamilyStatus"));
    ASSERT_EQ(family.size(), 5u);
    EXPECT_EQ(sv(family[0]), "не замужем/не женат"); // chosen by New
    EXPECT_EQ(sv(family[4]), "вдова(ец)");

    // The notice starts by naming the countries of the list, in the list's order.
    const auto countries = comboItems(indexOf("cbxCountry"));
    ASSERT_EQ(countries.size(), 15u);
    // Builds the opening of the notice from the list itself: two countries A and B would give "A,
    // B".
    std::string named;
    for (const char *country : countries)
        named += std::string(named.empty() ? "" : ", ") + country;
    ASSERT_NE(TripsNotice, nullptr);
    // One byte more than the joined names is taken so that the closing full stop is compared too.
    // Without it, a notice that went on to name a further country would pass. A country added to
    // the list must be added to the notice as well.
    EXPECT_EQ(sv(TripsNotice).substr(0, named.size() + 1), named + ".");
    EXPECT_EQ(sv(entry("Label3").text), sv(TripsNotice));

    EXPECT_TRUE(comboItems(indexOf("lvCountries")).empty());
    EXPECT_TRUE(comboItems(-1).empty());
}

} // namespace
} // namespace anketer

namespace anketer {
namespace {

TEST(Catalogue, EachListButtonWorksOnTheListBesideIt)
{
    // Pairs the middle part of a button's name with its list. The list names are irregular plurals
    // of it, as in "Child" and "lvChildren", so they are written out.
    const std::map<std::string_view, std::string_view> listOfGroup = {{"Child", "lvChildren"},
                                                                      {"Brother", "lvBrothers"},
                                                                      {"Friend", "lvFriends"},
                                                                      {"Country", "lvCountries"}};
    const std::map<std::string_view, ListCommand> commandOf = {
        {"Add", ListCommand::Add}, {"Delete", ListCommand::Delete}, {"Edit", ListCommand::Edit}};
    int buttons = 0;
    const auto entries = catalogue();
    for (int i = 0; i < int(entries.size()); ++i) {
        const CatalogueEntry &e = entries[size_t(i)];
        // A component that carries no command must give no list either, which also covers the
        // buttons that do not work on a list.
        if (e.command == ListCommand::None) {
            EXPECT_EQ(listOfCommand(i), -1) << e.name;
            continue;
        }
        ++buttons;
        ASSERT_EQ(e.kind, Kind::BitBtn) << e.name;
        const int list = listOfCommand(i);
        // Stops before the number is used as an index below; -1 would reach outside the table.
        ASSERT_GE(list, 0) << e.name;
        bool matched = false;
        // Tries the twelve combinations of group and command. "bbCountryEdit" matches at "Country"
        // with "Edit", so its list must be lvCountries and its command Edit.
        for (const auto &[group, listName] : listOfGroup)
            for (const auto &[suffix, command] : commandOf)
                if (std::string("bb") + std::string(group) + std::string(suffix) == e.name) {
                    EXPECT_EQ(sv(entries[size_t(list)].name), listName) << e.name;
                    EXPECT_EQ(e.command, command) << e.name;
                    matched = true;
                }
        // Without this, a command button whose name fits no combination would skip the checks
        // inside the loop and pass.
        EXPECT_TRUE(matched) << e.name;
    }
    EXPECT_EQ(buttons, 12);
    EXPECT_EQ(listOfCommand(-1), -1);
}

} // namespace
} // namespace anketer

namespace anketer {
namespace {

// A component's kind and the class name its records carry agree with what
// the store makes of that name.
TEST(Catalogue, EachKindsClassNameGivesTheStoreThatKind)
{
    Questionnaire questionnaire;
    const auto entries = catalogue();
    for (int i = 0; i < int(entries.size()); ++i) {
        // The same number is used for the table row and for the store's field, so this also fails
        // if the store kept its components in another order than the catalogue.
        const Field &field = questionnaire.component(i);
        EXPECT_EQ(field.className(), QByteArray(className(entries[size_t(i)].kind)))
            << entries[size_t(i)].name;
        // Closes the circle from the table's kind to the class name and back: if two kinds shared
        // a class name, the name alone could not give the right kind for both.
        EXPECT_EQ(field.kind(), kindOfClass(field.className())) << entries[size_t(i)].name;
    }
}

} // namespace
} // namespace anketer
