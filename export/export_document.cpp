#include "export/export_document.h"

#include "export/latin_fields.h"

#include "model/catalogue.h"
#include "model/field.h"
#include "model/questionnaire.h"
#include "store/component.h"
#include "store/date_text.h"
#include "store/text_codec.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace anketer {

const QString NotFilledNote = QStringLiteral("(не заполняется)");
const QString NoRowsNote = QStringLiteral("(нет записей)");
const QString LatinNote =
    QStringLiteral("Строки латиницей под значениями записаны по правилам транслитерации "
                   "загранпаспорта (ICAO Doc 9303). Где написание в вашем паспорте отличается, "
                   "верно написание паспорта.");

namespace {

bool isClass(const CatalogueEntry &entry, const char *className)
{
    return std::strcmp(entry.className, className) == 0;
}

const CatalogueEntry *containerOf(const CatalogueEntry &entry)
{
    const int index = catalogueIndex(entry.container);
    return index < 0 ? nullptr : &catalogue()[size_t(index)];
}

QString captionOf(const CatalogueEntry &entry)
{
    return withoutAccelerator(QString::fromUtf8(entry.text ? entry.text : ""));
}

// The tab sheet that holds entry, directly or through its group box.
const CatalogueEntry *pageOf(const CatalogueEntry &entry)
{
    for (const CatalogueEntry *container = containerOf(entry); container != nullptr;
         container = containerOf(*container))
        if (isClass(*container, "TTabSheet"))
            return container;
    return nullptr;
}

// What the window shows as a field's label: a labelled edit's own label, a
// check box's caption, the separate label that focuses the field, or else the
// caption of the group box around it (the family status, and the two edits
// whose own label is a blank).
QString labelOf(const CatalogueEntry &entry)
{
    if (isClass(entry, "TLabeledEdit") || isClass(entry, "TCheckBox")) {
        const QString own = captionOf(entry);
        if (!own.trimmed().isEmpty())
            return own;
    } else {
        for (const CatalogueEntry &label : catalogue())
            if (label.focusTarget != nullptr && std::strcmp(label.focusTarget, entry.name) == 0)
                return captionOf(label);
    }
    const CatalogueEntry *group = containerOf(entry);
    return group != nullptr && isClass(*group, "TGroupBox") ? captionOf(*group) : QString();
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
        return field.checked() ? QStringLiteral("Да") : QStringLiteral("Нет");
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
    for (const ListColumn &column : listColumns(list.entry().name)) {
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
                const std::optional<LatinCase> letterCase =
                    latinCaseOfColumn(list.entry().name, int(i));
                latinCells.append(letterCase && hasCyrillic(cells[i])
                                      ? toLatin(cells[i], *letterCase)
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
    const CatalogueEntry *entry;
    const CatalogueEntry *group; // nullptr when on the page itself
    int index;                   // component order, the tie-breaker
    auto key() const
    {
        const int outer = group != nullptr ? group->tabOrder : entry->tabOrder;
        const int inner = group != nullptr ? entry->tabOrder : -1;
        return std::tuple(outer, inner, index);
    }
};

// The Latin line of a typed text with Russian letters; empty for any other value.
QString latinOf(const Field &field, const QString &value)
{
    const bool typed = field.kind() == Kind::Edit || field.kind() == Kind::LabeledEdit;
    return typed && hasCyrillic(value) ? toLatin(value, latinCaseOfField(field.entry().name))
                                       : QString();
}

ExportPage pageFor(const Questionnaire &questionnaire, const CatalogueEntry &page,
                   const ExportOptions &options)
{
    ExportPage result;
    result.title = captionOf(page);

    QList<PlacedField> fields;
    const auto entries = catalogue();
    for (int i = 0; i < int(entries.size()); ++i) {
        const CatalogueEntry &entry = entries[size_t(i)];
        if (isClass(entry, "TStaticText") && containerOf(entry) == &page)
            result.subtitle = captionOf(entry);
        if (entry.tag != DocumentTag || pageOf(entry) != &page)
            continue;
        const CatalogueEntry *container = containerOf(entry);
        fields.append({&entry, container == &page ? nullptr : container, i});
    }
    std::sort(fields.begin(), fields.end(),
              [](const PlacedField &a, const PlacedField &b) { return a.key() < b.key(); });

    for (const PlacedField &placed : fields) {
        const Field &field = questionnaire.field(QByteArrayView(placed.entry->name));
        QString caption = placed.group != nullptr ? captionOf(*placed.group) : QString();

        if (field.kind() == Kind::ListView) {
            result.blocks.append({caption, {}, tableOf(field, options.latin)});
            continue;
        }
        const QString value = valueOf(field);
        ExportField item{labelOf(*placed.entry), value,
                         options.latin ? latinOf(field, value) : QString(), !field.enabled()};
        // A group whose only field is labelled by the group's caption needs no
        // heading of its own.
        const auto inGroup = [&](const PlacedField &other) { return other.group == placed.group; };
        if (placed.group != nullptr && item.label == caption &&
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

QString withoutAccelerator(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text.append(caption[i]);
    }
    return text;
}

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
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.tag == DocumentTag && pageOf(entry) == nullptr) {
            const Field &field = questionnaire.field(QByteArrayView(entry.name));
            document.date = {labelOf(entry), valueOf(field), QString(), !field.enabled()};
        }
        if (isClass(entry, "TTabSheet"))
            document.pages.append(pageFor(questionnaire, entry, options));
    }
    return document;
}

} // namespace anketer
