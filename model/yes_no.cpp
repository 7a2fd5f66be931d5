/*
 * Turns a boolean into its fixed Russian word.
 */
#include "model/yes_no.h"

namespace anketer {

QString yesNoText(bool yes)
{
    return yes ? QStringLiteral("Да") : QStringLiteral("Нет");
}

} // namespace anketer
