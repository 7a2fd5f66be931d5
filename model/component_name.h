#pragma once
// A component's name written in the code, checked against the catalogue when
// compiling: "chbxArmy"_component is the name itself, and a name that is not
// in the table (a misspelling, a component removed) does not compile. Names
// that come from outside (a file, JSON, the command line) are looked up at
// run time with indexOf. The same holds for a list column named by the entry
// editor that fills it and for a drop-down list's choice named by its text.

#include "model/catalogue_table.h"

#include <cstddef>
#include <string_view>

namespace anketer {

namespace detail {
// Never defined and not constexpr: reaching one while compiling stops the
// build at the name that is not in the table.
void componentNotInCatalogue();
void columnNotInCatalogue();
void choiceNotInCatalogue();

consteval const CatalogueEntry &catalogueEntry(std::string_view name)
{
    for (const CatalogueEntry &entry : catalogue_table::Entries)
        if (std::string_view(entry.name) == name)
            return entry;
    componentNotInCatalogue();
    return catalogue_table::Entries[0];
}
} // namespace detail

consteval const char *operator""_component(const char *name, std::size_t size)
{
    detail::catalogueEntry(std::string_view(name, size));
    return name;
}

// The column of list that its entry editor fills:
// listColumn("lvChildren"_component, "dtpChildBirthday"_component) is 1.
consteval int listColumn(std::string_view list, std::string_view editor)
{
    const auto columns = detail::catalogueEntry(list).columns;
    for (std::size_t column = 0; column < columns.size(); ++column)
        if (std::string_view(columns[column].editor) == editor)
            return int(column);
    detail::columnNotInCatalogue();
    return -1;
}

// The index of a drop-down list's choice, given its text (UTF-8) as the table holds it.
consteval int comboChoice(std::string_view comboBox, std::string_view text)
{
    const auto items = detail::catalogueEntry(comboBox).items;
    for (std::size_t item = 0; item < items.size(); ++item)
        if (std::string_view(items[item]) == text)
            return int(item);
    detail::choiceNotInCatalogue();
    return -1;
}

} // namespace anketer
