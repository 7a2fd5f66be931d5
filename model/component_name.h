#pragma once
// A component's name written in the code, checked against the catalogue when
// compiling: "chbxArmy"_component is the name itself, and a name that is not
// in the table (a misspelling, a component removed) does not compile. Names
// that come from outside (a file, JSON, the command line) are looked up at
// run time with indexOf.

#include "model/catalogue_names.h"

#include <cstddef>
#include <string_view>

namespace anketer {

namespace detail {
// Never defined and not constexpr: reaching it while compiling a name stops
// the build at that name.
void componentNotInCatalogue();
} // namespace detail

consteval const char *operator""_component(const char *name, std::size_t size)
{
    for (const std::string_view known : generated::CatalogueNames)
        if (known == std::string_view(name, size))
            return name;
    detail::componentNotInCatalogue();
    return name;
}

} // namespace anketer
