#include "export/latin_fields.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace anketer {

namespace {

// Surnames, names, former names and the place of birth.
constexpr std::string_view NameFields[] = {
    "lbedSurname",           "lbedName",       "lbedPatronymic",
    "lbedFormerNames",       "lbedBurnPlace",  "lbedPartnerName",
    "lbedPartnerFormerName", "lbedFatherName", "lbedMotherName",
    "lbedResponsiblePerson",
};

struct ListColumns {
    std::string_view list;
    std::string_view columns; // per column: N name or place, T other text, - no Latin
};

// Children and brothers: name, birthday, spouse's name, children, with you.
// Friends: name, birthday. Trips: from, to, country, when, visa type, where.
constexpr ListColumns Lists[] = {
    {"lvChildren", "NTNT-"},
    {"lvBrothers", "NTNT-"},
    {"lvFriends", "NT"},
    {"lvCountries", "TTNTTN"},
};

} // namespace

LatinCase latinCaseOfField(const char *fieldName)
{
    const bool name = std::find(std::begin(NameFields), std::end(NameFields),
                                std::string_view(fieldName)) != std::end(NameFields);
    return name ? LatinCase::Passport : LatinCase::Source;
}

std::optional<LatinCase> latinCaseOfColumn(const char *listName, int column)
{
    for (const ListColumns &list : Lists) {
        if (list.list != listName)
            continue;
        if (column < 0 || size_t(column) >= list.columns.size() ||
            list.columns[size_t(column)] == '-')
            return std::nullopt;
        return list.columns[size_t(column)] == 'N' ? LatinCase::Passport : LatinCase::Source;
    }
    return LatinCase::Source;
}

} // namespace anketer
