#include "export/list_source.h"

#include "export/export_document.h"
#include "export/latin_fields.h"
#include "export/transliteration.h"
#include "store/text_codec.h"

#include <optional>
#include <utility>

namespace anketer {

ListSource::ListSource(ListRows rows, QByteArray listName, qsizetype columns, bool latin)
    : m_rows(std::move(rows)), m_name(std::move(listName)), m_columns(columns), m_latin(latin)
{
}

QStringList ListSource::cells(qsizetype row) const
{
    QStringList cells;
    cells.reserve(m_columns);
    const qsizetype given = m_rows.cellCount(row);
    for (qsizetype index = 0; index < m_columns; ++index)
        cells.append(index < given ? printableText(fromWindows1251(m_rows.cell(row, index)))
                                   : QString());
    return cells;
}

QStringList ListSource::latinOf(const QStringList &texts) const
{
    if (!m_latin)
        return {};
    QStringList lines;
    lines.reserve(m_columns);
    for (qsizetype index = 0; index < m_columns; ++index) {
        const std::optional<LatinCase> letterCase =
            latinCaseOfColumn(m_name.constData(), int(index));
        lines.append(letterCase && hasCyrillic(texts[index]) ? toLatin(texts[index], *letterCase)
                                                             : QString());
    }
    return lines;
}

} // namespace anketer
