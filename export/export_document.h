#pragma once
// A printable copy of a questionnaire, built once from the model and the
// catalogue and then written out as HTML (export_html.h) or PDF
// (export_pdf.h): the title and the date of filling, then each page of the
// window with its document fields as label and value, and the entry lists as
// tables. Every text is ready to show: dates as date texts, check boxes as
// "Да" or "Нет", the family status by its item's text, control characters of
// hand-made files replaced by visible stand-ins. A typed text with Russian
// letters carries its Latin line (export/transliteration.h).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace anketer {

class Questionnaire;

struct ExportField {
    QString label;
    QString value;
    QString latin; // the value in Latin letters; empty where it has none
    // Switched off by its check box: shown, but marked as not to be filled in.
    bool disabled = false;
};

struct ExportTable {
    QStringList columns;     // the captions of the list's columns
    QList<int> widths;       // the columns' widths in the window, in pixels
    QList<bool> centred;     // per column: centred rather than left-aligned
    QList<QStringList> rows; // every row has exactly columns.size() cells
    // Beside each row, the Latin lines of its cells (empty where a cell has
    // none); empty when the copy has no Latin lines.
    QList<QStringList> latinRows;
};

// A run of fields, or one entry list, under the caption of the group box that
// holds it (empty where it sits on the page itself).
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
    QString title;    // the application title
    ExportField date; // the date of filling
    // Said once near the top when the copy has Latin lines; empty otherwise.
    QString latinNote;
    QList<ExportPage> pages;
};

struct ExportOptions {
    bool latin = true; // each text with Cyrillic letters followed by its Latin line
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

// Text with every control character replaced: C0 controls and DEL by their
// Unicode control pictures (U+2400...), C1 controls by U+FFFD. Neither HTML
// nor a printed page has a place for them.
QString printableText(const QString &text);

} // namespace anketer
