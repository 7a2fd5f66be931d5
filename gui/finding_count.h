#pragma once
// The words for a number of the content check's findings, in the number's
// Russian form.

#include <QString>
#include <QtGlobal>

namespace anketer {

// "Проверка нашла 3 замечания — F7", in the number's Russian form; empty for none.
QString checkNotice(qsizetype findings);
// "1 замечание", "3 замечания", "5 замечаний".
QString findingCount(qsizetype findings);

} // namespace anketer
