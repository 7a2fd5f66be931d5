#pragma once
// A printable copy of a questionnaire, built once from the model and the
// catalogue and then written out as HTML (export_html.h) or PDF
// (export_pdf.h): the title and the date of filling, then each page of the
// window with its document fields as label and value, and the entry lists as
// tables. Every text is ready to show: dates as date texts, check boxes as
// "Да" or "Нет", the family status by its item's text, control characters of
// hand-made files replaced by visible stand-ins. A typed text with Russian
// letters carries its Latin line (export/transliteration.h).

#include "export/transliteration.h"
#include "model/catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace anketer {

class Questionnaire;

struct ExportField {
    QString label;
    QString value;
    QString latin; // the value in Latin letters; empty where it has none
    // Switched off by its check box: its label shown with an empty value, marked
    // as not to be filled in.
    bool disabled = false;
};

class ListSource;

struct ExportTable {
    QStringList columns;     // the captions of the list's columns
    QList<int> widths;       // the columns' widths in the window, in pixels
    QList<bool> centred;     // per column: centred rather than left-aligned
    QList<QStringList> rows; // every row has exactly columns.size() cells
    // Beside each row, the Latin lines of its cells (empty where a cell has
    // none); empty when the copy has no Latin lines.
    QList<QStringList> latinRows;
    // Where set, the rows are made from it when asked for, and rows and
    // latinRows stay empty.
    std::shared_ptr<const ListSource> source;

    // The rows whichever way they are held: the writers read them so.
    qsizetype rowCount() const;
    // A row's cells and their Latin lines (latin empty when there are none).
    void row(qsizetype index, QStringList &cells, QStringList &latin) const;
};

// A run of fields, or one entry list, under the caption of the group box that
// holds it (empty where it sits on the page itself). Fields on the page itself
// form one block per row of the window (a person: name, dates, address). A
// block of fields is printed on one page where it fits on one.
struct ExportBlock {
    QString caption;
    QList<ExportField> fields;
    std::optional<ExportTable> table;
};

struct ExportPage {
    QString title;    // the tab's caption
    QString subtitle; // the title strip at the top of the page
    QList<ExportBlock> blocks;
};

struct ExportDocument {
    QString title;     // the application title
    QString traveller; // surname, name and patronymic; empty when none is filled in
    ExportField date;  // the date of filling
    // Said once near the top when the copy has Latin lines; empty otherwise.
    QString latinNote;
    QList<ExportPage> pages;
};

struct ExportOptions {
    bool latin = true; // each text with Cyrillic letters followed by its Latin line
    // The lists' rows made as a writer reaches them (ExportTable::source)
    // rather than all at once: a long list's copy then starts at once and
    // takes little memory. The document then shares the lists' texts.
    bool rowsOnDemand = false;
};

// Fields follow the window's Tab order within each page, so that a value sits
// beside those it is entered with (the file order differs on pages 3 and 6).
ExportDocument exportDocument(const Questionnaire &questionnaire, ExportOptions options = {});

// The note beside a field that its check box switches off.
extern const QString NotFilledNote;
// What the copy says of its Latin lines.
extern const QString LatinNote;
// What an entry list without rows shows in place of its rows.
extern const QString NoRowsNote;

// The title a copy goes by: the traveller's name, then the application title.
QString copyTitle(const ExportDocument &document);

// A column caption whose words of one to three letters are joined to a
// neighbour by no-break spaces, so that a caption wrapped in a narrow cell
// breaks only between words and never leaves a short word alone on a line.
QString captionText(const QString &caption);

// The letter case of a catalogue row's Latin line (not LatinLine::None).
LatinCase latinCaseOf(LatinLine line);

// Whether text is a date, a number or a telephone number (digits with their
// punctuation, no letters): such a value is never broken across lines.
bool isUnbreakable(const QString &text);

// Text with every control character replaced: C0 controls and DEL by their
// Unicode control pictures (U+2400...), C1 controls by U+FFFD. Neither HTML
// nor a printed page has a place for them.
QString printableText(const QString &text);

} // namespace anketer
