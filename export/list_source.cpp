/*
 * Makes the display texts of one list row at a time from its packed Windows-1251 cells. cells
 * decodes a row, and its result is what latinOf expects, which transliterates it column by column;
 * neither keeps anything between calls.
 */
#include "export/list_source.h"

#include "export/export_document.h"
#include "export/transliteration.h"
#include "model/catalogue.h"
#include "store/text_codec.h"

#include <span>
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
    // With 5 columns, a row of 3 cells gets two empty strings at its end, and a row of 7 loses its
    // last two.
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
    // Each column's Latin line as its catalogue row gives it.
    const std::span<const ListColumn> layout = columns(indexOf(m_name));
    // texts must hold at least m_columns entries, as cells returns them. Columns past the
    // catalogue's layout get an empty line.
    for (qsizetype index = 0; index < m_columns; ++index) {
        const LatinLine line =
            size_t(index) < layout.size() ? layout[size_t(index)].latin : LatinLine::None;
        lines.append(line != LatinLine::None && hasCyrillic(texts[index])
                         ? toLatin(texts[index], latinCaseOf(line))
                         : QString());
    }
    return lines;
}

} // namespace anketer
