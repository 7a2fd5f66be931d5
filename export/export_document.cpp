#include "export/export_document.h"

#include "export/transliteration.h"

#include "model/catalogue.h"
#include "model/date_text.h"
#include "model/field.h"
#include "model/questionnaire.h"
#include "model/yes_no.h"
#include "store/component.h"
#include "store/text_codec.h"

#include <algorithm>
#include <tuple>

namespace anketer {

const QString NotFilledNote = QStringLiteral("(не заполняется)");
const QString NoRowsNote = QStringLiteral("(нет записей)");
const QString LatinNote =
    QStringLiteral("Строки латиницей под значениями записаны по правилам транслитерации "
                   "загранпаспорта (ICAO Doc 9303). Где написание в вашем паспорте отличается, "
                   "верно написание паспорта.");

namespace {

LatinCase caseOf(LatinLine line)
{
    return line == LatinLine::Capitals ? LatinCase::Passport : LatinCase::Source;
}

QString valueOf(const Field &field)
{
    switch (field.kind()) {
    case Kind::Edit:
    case Kind::LabeledEdit:
        return printableText(field.text());
    case Kind::DateTimePicker:
        return dateText(field.date());
    case Kind::SpinEdit:
        return QString::number(field.spinValue());
    case Kind::CheckBox:
        return yesNoText(field.checked());
    case Kind::ComboBox:
        return field.selectedItemText();
    case Kind::ListView:
    case Kind::Other:
        break;
    }
    return QString();
}

// The list as the window shows it: the layout's columns, cells that a
// hand-made row lacks left empty, sub-items beyond the layout not shown.
ExportTable tableOf(const Field &list, bool latin)
{
    ExportTable table;
    const std::span<const ListColumn> layout = columns(list.index());
    for (const ListColumn &column : layout) {
        table.columns.append(QString::fromUtf8(column.caption));
        table.widths.append(column.width);
        table.centred.append(column.alignment == ColumnAlignment::Centre);
    }
    const qsizetype columnCount = table.columns.size();
    table.rows.reserve(list.rowCount());
    for (const ListRow &row : list.rows()) {
        QStringList cells;
        cells.reserve(columnCount);
        cells.append(printableText(fromWindows1251(row.caption)));
        for (qsizetype i = 0; i + 1 < columnCount; ++i)
            cells.append(i < row.subItems.size() ? printableText(fromWindows1251(row.subItems[i]))
                                                 : QString());
        if (latin) {
            QStringList latinCells;
            latinCells.reserve(columnCount);
            for (qsizetype i = 0; i < columnCount; ++i) {
                const LatinLine line = layout[size_t(i)].latin;
                latinCells.append(line != LatinLine::None && hasCyrillic(cells[i])
                                      ? toLatin(cells[i], caseOf(line))
                                      : QString());
            }
            table.latinRows.append(latinCells);
        }
        table.rows.append(cells);
    }
    return table;
}

// One document field of a page with where it goes in the page's reading order.
struct PlacedField {
    int index; // component order, the tie-breaker
    int group; // -1 when on the page itself
    auto key() const
    {
        const auto entries = catalogue();
        const int tabOrder = entries[size_t(index)].tabOrder;
        const int outer = group >= 0 ? entries[size_t(group)].tabOrder : tabOrder;
        const int inner = group >= 0 ? tabOrder : -1;
        return std::tuple(outer, inner, index);
    }
};

// The Latin line of a typed text with Cyrillic letters; empty for any other value.
QString latinOf(const Field &field, const QString &value)
{
    const bool typed = field.kind() == Kind::Edit || field.kind() == Kind::LabeledEdit;
    const LatinLine line = field.entry().latin;
    return typed && line != LatinLine::None && hasCyrillic(value) ? toLatin(value, caseOf(line))
                                                                  : QString();
}

ExportPage pageFor(const Questionnaire &questionnaire, int page, const ExportOptions &options)
{
    ExportPage result;
    result.title = captionOf(page);

    QList<PlacedField> fields;
    const auto entries = catalogue();
    for (int i = 0; i < int(entries.size()); ++i) {
        const CatalogueEntry &entry = entries[size_t(i)];
        if (entry.kind == ComponentKind::StaticText && containerOf(i) == page)
            result.subtitle = captionOf(i);
        if (entry.tag != DocumentTag || pageOf(i) != page)
            continue;
        const int container = containerOf(i);
        fields.append({i, container == page ? -1 : container});
    }
    std::sort(fields.begin(), fields.end(),
              [](const PlacedField &a, const PlacedField &b) { return a.key() < b.key(); });

    for (const PlacedField &placed : fields) {
        const Field &field = questionnaire.component(placed.index);
        QString caption = placed.group >= 0 ? captionOf(placed.group) : QString();

        if (field.kind() == Kind::ListView) {
            result.blocks.append({caption, {}, tableOf(field, options.latin)});
            continue;
        }
        const QString value = valueOf(field);
        ExportField item{labelOf(placed.index), value,
                         options.latin ? latinOf(field, value) : QString(), !field.enabled()};
        // A group whose only field is labelled by the group's caption needs no
        // heading of its own.
        const auto inGroup = [&](const PlacedField &other) { return other.group == placed.group; };
        if (placed.group >= 0 && item.label == caption &&
            std::count_if(fields.cbegin(), fields.cend(), inGroup) == 1)
            caption.clear();
        if (result.blocks.isEmpty() || result.blocks.back().table ||
            result.blocks.back().caption != caption)
            result.blocks.append({caption, {}, std::nullopt});
        result.blocks.back().fields.append(item);
    }
    return result;
}

} // namespace

QString printableText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t code = c.unicode();
        if (code < 0x20)
            c = QChar(char16_t(0x2400 + code));
        else if (code == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (code >= 0x80 && code <= 0x9F)
            c = QChar(char16_t(0xFFFD));
    }
    return out;
}

ExportDocument exportDocument(const Questionnaire &questionnaire, ExportOptions options)
{
    ExportDocument document;
    document.title = applicationTitle();
    if (options.latin)
        document.latinNote = LatinNote;
    const auto entries = catalogue();
    for (int i = 0; i < int(entries.size()); ++i) {
        const CatalogueEntry &entry = entries[size_t(i)];
        if (entry.tag == DocumentTag && pageOf(i) < 0) {
            const Field &field = questionnaire.component(i);
            document.date = {labelOf(i), valueOf(field), QString(), !field.enabled()};
        }
        if (entry.kind == ComponentKind::TabSheet)
            document.pages.append(pageFor(questionnaire, i, options));
    }
    return document;
}

} // namespace anketer
