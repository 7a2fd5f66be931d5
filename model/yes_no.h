#pragma once
// The words a check box's state is written as, in a list row and in the
// printed copy.

#include <QString>

namespace anketer {

// "Да" for true, "Нет" for false.
QString yesNoText(bool yes);

} // namespace anketer
