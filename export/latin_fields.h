#pragma once
// Which values of the printable copy get a Latin line, and in which case:
// names of persons and places in capitals, as a passport writes them; other
// texts (addresses, the employer, the post) in the case they were typed in.

#include "export/transliteration.h"

#include <optional>

namespace anketer {

// The case of a text field's Latin line, by the field's component name.
LatinCase latinCaseOfField(const char *fieldName);

// The case of the Latin lines of an entry list's column, or nothing for a
// column that holds no typed text (the yes/no of "travels with you").
std::optional<LatinCase> latinCaseOfColumn(const char *listName, int column);

} // namespace anketer
