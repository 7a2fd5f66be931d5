/*
 * Turns a questionnaire into an ExportDocument, a plain description of title, pages, blocks and
 * tables that holds display text. exportDocument() walks the catalogue and calls pageFor() for
 * each tab sheet; pageFor() sorts the page's fields into reading order and packs them into blocks,
 * with tableOf() supplying the lists. Latin lines are made from the display text, not from the
 * stored bytes, so they match what stands above them. A list's rows are either copied into the
 * table or read later through a ListSource, and ExportTable::row() hides which.
 */
#include "export/export_document.h"

#include "export/list_source.h"
#include "export/transliteration.h"

#include "model/catalogue.h"
#include "model/component_name.h"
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

// LatinLine::None would also fall to Source here, so callers test for None before they ask for a
// case.
LatinCase latinCaseOf(LatinLine line)
{
    return line == LatinLine::Capitals ? LatinCase::Passport : LatinCase::Source;
}

namespace {

// Lists give an empty string, as pageFor() sends them to tableOf() before it asks for a value.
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
    default: // a kind without a value
        break;
    }
    return QString();
}

// The list as the window shows it: the layout's columns, cells that a
// hand-made row lacks left empty, sub-items beyond the layout not shown.
ExportTable tableOf(const Field &list, bool latin, bool onDemand)
{
    ExportTable table;
    const std::span<const ListColumn> layout = columns(list.index());
    for (const ListColumn &column : layout) {
        table.columns.append(captionText(QString::fromUtf8(column.caption)));
        table.widths.append(column.width);
        table.centred.append(column.alignment == ColumnAlignment::Centre);
    }
    const qsizetype columnCount = table.columns.size();
    if (onDemand) {
        // No row is converted here: rows and latinRows stay empty, and the source produces cells
        // when a row is asked for. It gets the column count and the latin choice now because the
        // table is not passed to it later.
        table.source = std::make_shared<const ListSource>(
            list.listRows(), QByteArray(list.entry().name), columnCount, latin);
        return table;
    }
    table.rows.reserve(list.rowCount());
    for (const ListRow &row : list.rows()) {
        QStringList cells;
        cells.reserve(columnCount);
        cells.append(printableText(fromWindows1251(row.caption)));
        // Sub-item i belongs in column i + 1, since the caption holds column 0. With four columns
        // and two sub-items the cells are caption, first, second and an empty one, so every row
        // has as many cells as the layout.
        for (qsizetype i = 0; i + 1 < columnCount; ++i)
            cells.append(i < row.subItems.size() ? printableText(fromWindows1251(row.subItems[i]))
                                                 : QString());
        if (latin) {
            QStringList latinCells;
            latinCells.reserve(columnCount);
            for (qsizetype i = 0; i < columnCount; ++i) {
                const LatinLine line = layout[size_t(i)].latin;
                // A cell without a Latin form still gets an empty string, which keeps latinCells
                // in step with cells, column by column.
                latinCells.append(line != LatinLine::None && hasCyrillic(cells[i])
                                      ? toLatin(cells[i], latinCaseOf(line))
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
    // Sorts a group's fields at the place of the group itself, then by their own tab order within
    // it. A page field with tab order 4 has the key (4, -1, index); a field with tab order 2 in a
    // group with tab order 3 has (3, 2, index) and comes first. The -1 puts a page field ahead of
    // a group's fields when both share the outer order, and the index makes the order definite
    // where tab orders are equal.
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
    return typed && line != LatinLine::None && hasCyrillic(value)
               ? toLatin(value, latinCaseOf(line))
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
        // Only a static text directly on the page counts, not one inside a group; if there are
        // several, the last in component order stays.
        if (entry.kind == Kind::StaticText && containerOf(i) == page)
            result.subtitle = captionOf(i);
        if (entry.tag != DocumentTag || pageOf(i) != page)
            continue;
        const int container = containerOf(i);
        // A field whose container is the page itself has no group, which the later steps recognise
        // by -1.
        fields.append({i, container == page ? -1 : container});
    }
    std::sort(fields.begin(), fields.end(),
              [](const PlacedField &a, const PlacedField &b) { return a.key() < b.key(); });

    // Fields on the page itself are grouped as the window's rows show them:
    // a person's name, dates and address sit on one row and print as one block.
    const auto sameRow = [&](int a, int b) {
        const CatalogueEntry &x = entries[size_t(a)];
        const CatalogueEntry &y = entries[size_t(b)];
        // Two fields share a row when their vertical extents overlap. With tops 10 and 25 and
        // heights of 20, 25 lies above the lower edge at 30, so they do; with a top of 30 they
        // merely touch and do not.
        return x.top < y.top + y.height && y.top < x.top + x.height;
    };
    // The page field placed just before, or -1 when a list or a group's field came in between;
    // only neighbouring page fields are compared for their row.
    int previous = -1;
    for (const PlacedField &placed : fields) {
        const Field &field = questionnaire.component(placed.index);
        const QString caption = placed.group >= 0 ? captionOf(placed.group) : QString();

        if (field.kind() == Kind::ListView) {
            // A list gets a block of its own, which the test on back().table below keeps closed to
            // later fields.
            result.blocks.append(
                {caption, {}, tableOf(field, options.latin, options.rowsOnDemand)});
            previous = -1;
            continue;
        }
        // A switched-off field prints empty: its old value is not an answer.
        const bool disabled = !field.enabled();
        // Emptied before the Latin line is made, so a disabled field shows neither its old value
        // nor a transliteration of it.
        const QString value = disabled ? QString() : valueOf(field);
        ExportField item{labelOf(placed.index), value,
                         options.latin ? latinOf(field, value) : QString(), disabled};
        // A field labelled by its group's caption says it once, in the heading.
        if (placed.group >= 0 && item.label == caption)
            item.label.clear();
        const bool newRow = placed.group < 0 && previous >= 0 && !sameRow(previous, placed.index);
        // A block is continued only if it holds fields, has the same caption and, for page fields,
        // the same row. The isEmpty() test must stand first, because back() on an empty list is
        // undefined.
        if (result.blocks.isEmpty() || result.blocks.back().table ||
            result.blocks.back().caption != caption || newRow)
            result.blocks.append({caption, {}, std::nullopt});
        result.blocks.back().fields.append(item);
        previous = placed.group < 0 ? placed.index : -1;
    }
    return result;
}

} // namespace

// Replaces control characters one for one, so the length stays the same. C0 controls move to their
// visible pictures at U+2400 plus the code: a tab, 0x09, becomes U+2409, and a line feed becomes
// U+240A and no longer breaks the line. DEL has its picture at U+2421; C1 controls have none and
// become U+FFFD.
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

qsizetype ExportTable::rowCount() const
{
    return source ? source->size() : rows.size();
}

void ExportTable::row(qsizetype index, QStringList &cells, QStringList &latin) const
{
    if (source) {
        // cells must be filled before the next line, which derives the Latin row from it.
        cells = source->cells(index);
        latin = source->latinOf(cells);
    } else {
        // value() gives an empty list for an index out of range, which is also how a table made
        // without Latin rows answers for latin.
        cells = rows.value(index);
        latin = latinRows.value(index);
    }
}

QString copyTitle(const ExportDocument &document)
{
    return document.traveller.isEmpty()
               ? document.title
               : document.traveller + QStringLiteral(" — ") + document.title;
}

QString captionText(const QString &caption)
{
    QStringList words = caption.split(u' ', Qt::SkipEmptyParts);
    // A single word comes back untouched, including any spaces around it; from two words on, runs
    // of spaces shrink to one separator.
    if (words.size() < 2)
        return caption;
    QString out = words.front();
    // "Date of birth" gets a plain space after "Date", which has four letters, and a no-break
    // space after "of". In "Flat No" the last word is short, so it is tied to "Flat".
    for (qsizetype i = 1; i < words.size(); ++i) {
        // A short word holds on to the word after it; the last one to the word before.
        const bool glued =
            words[i - 1].size() <= 3 || (i + 1 == words.size() && words[i].size() <= 3);
        out += glued ? QChar(0x00A0) : QChar(u' ');
        out += words[i];
    }
    return out;
}

// True for short number-like text such as "01.02.2003" or a telephone number: at least one digit,
// no letter, no line feed and at most 24 characters. Empty text has no digit and gives false.
bool isUnbreakable(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter() || c == u'\n')
            return false;
        digit = digit || c.isDigit();
    }
    return digit && text.size() <= 24;
}

ExportDocument exportDocument(const Questionnaire &questionnaire, ExportOptions options)
{
    ExportDocument document;
    document.title = applicationTitle();
    QStringList names;
    for (const char *name :
         {"lbedSurname"_component, "lbedName"_component, "lbedPatronymic"_component}) {
        // simplified() trims the part and folds its spaces, so a name made of spaces alone counts
        // as empty and leaves no gap in the joined title. Control characters are already visible
        // pictures by then and are kept.
        const QString part =
            printableText(questionnaire.component(indexOf(name)).text()).simplified();
        if (!part.isEmpty())
            names.append(part);
    }
    document.traveller = names.join(u' ');
    if (options.latin)
        document.latinNote = LatinNote;
    const auto entries = catalogue();
    for (int i = 0; i < int(entries.size()); ++i) {
        const CatalogueEntry &entry = entries[size_t(i)];
        // A document field that lies on no tab sheet is taken as the document's date; with more
        // than one such field the last would replace the others.
        if (entry.tag == DocumentTag && pageOf(i) < 0) {
            const Field &field = questionnaire.component(i);
            document.date = {labelOf(i), valueOf(field), QString(), false};
        }
        // Pages follow the component order of the tab sheets, and a sheet gets its page even when
        // no document field lies on it.
        if (entry.kind == Kind::TabSheet)
            document.pages.append(pageFor(questionnaire, i, options));
    }
    return document;
}

} // namespace anketer
