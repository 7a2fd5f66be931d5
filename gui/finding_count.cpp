/*
 * Picks the Russian noun form from a count's last digits and builds the notice on it.
 */
#include "gui/finding_count.h"

namespace anketer {

QString findingCount(qsizetype findings)
{
    // The teens are tested first: 11 ends in 1 yet takes "замечаний", while 21 takes "замечание".
    const qsizetype lastTwo = findings % 100, last = findings % 10;
    const char *word = lastTwo >= 11 && lastTwo <= 14 ? "замечаний"
                       : last == 1                    ? "замечание"
                       : last >= 2 && last <= 4       ? "замечания"
                                                      : "замечаний";
    return QStringLiteral("%1 %2").arg(findings).arg(QString::fromUtf8(word));
}

QString checkNotice(qsizetype findings)
{
    if (findings == 0)
        return {};
    return QStringLiteral("Проверка нашла %1 — F7").arg(findingCount(findings));
}

} // namespace anketer
