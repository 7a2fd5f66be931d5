#pragma once
// The main window's components in component order: the one table from
// which the questionnaire model, the window's layout, its Tab order and the
// record order of every file are built.

#include "store/component.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <span>

namespace anketer {

enum class ShortYear; // model/date_text.h

enum class LabelPosition { None, Left, Above };
enum class ColumnAlignment { Left, Centre };

// How a list column's text is made from its editor and read back into it.
enum class ColumnEncoding {
    TrimmedText, // codes 0 to 32 removed at both ends when written, as stored when read
    Text,        // as typed
    DateText,    // the picker's day in the current short date pattern
    Count,       // the spin value in decimal
    YesNo,       // "Да" / "Нет"; read by the first character only
    CountryText, // the selected item's text, empty for none
};

// How the printable copy writes the Latin line under a typed value: names of
// persons and places in capitals, as a passport writes them; other texts
// (addresses, the employer, the post) in the case they were typed in; no line
// for a value that is no typed text.
enum class LatinLine { AsTyped, Capitals, None };

struct ListColumn {
    const char *caption;
    int width;
    ColumnAlignment alignment;
    const char *editor; // the entry editor whose value fills the column on Add and Edit
    ColumnEncoding encoding;
    LatinLine latin;
};

// What an entry list's button does to the list view beside it.
enum class ListCommand { None, Add, Delete, Edit };

// What the questionnaire of the next member of a family takes from the
// current one: nothing, the value, or the value offered selected, so that
// typing replaces it.
enum class FamilyShare { None, Kept, Suggested };

struct CatalogueEntry {
    const char *name = nullptr;
    Kind kind{};
    qint32 tag = 0;
    // The container's name; nullptr for a component placed on the window itself
    // (or owned by it without a place, like the menu, dialogs and the timer).
    const char *container = nullptr;
    // Position in the container's client area and size, in pixels at 96 dpi.
    // Docked components give the size they take; -1 where a value is unused.
    int left = -1, top = -1, width = -1, height = -1;
    int tabOrder = -1;          // within the container; -1 for never focused by Tab
    const char *text = nullptr; // caption, label, title or menu text (UTF-8), "&" marks
    const char *hint = nullptr; // tooltip
    LabelPosition labelPosition = LabelPosition::None; // TLabeledEdit only
    int limit = 0; // max characters of a text; max value of a spin edit
    bool startsDisabled = false;
    const char *focusTarget = nullptr; // TLabel: the control its accelerator focuses
    const char *shortcut = nullptr;    // menu items and actions, e.g. "Ctrl+N"
    int fontPixels = 0;                // 0: the window font (11 pixels)
    bool bold = false;
    std::span<const ListColumn> columns{};   // TListView: its columns
    std::span<const char *const> items{};    // TComboBox: its choices (UTF-8), in file order
    ListCommand command = ListCommand::None; // an entry list's button: its command
    LatinLine latin = LatinLine::AsTyped;    // a text field's Latin line on the printed copy
    // A tab sheet: leaving its last field and releasing Tab in its first
    // (the first and last in its Tab order) shows the next page.
    bool tabAdvance = false;
    // What a screen reader calls the component where its caption and hint say
    // too little: an entry list's buttons share pictures and hints, so each
    // names its command and the list it works on.
    const char *accessibleName = nullptr;
    // TDateTimePicker: its date cannot lie ahead (a birth, a death), so a one-
    // or two-digit year typed or read from a list row is the latest such year
    // not after the current one.
    bool notInFuture = false;
    // A document field: what a family shares of it (the home, the surname).
    FamilyShare family = FamilyShare::None;
};

// The application title: the main window's caption, every error box's caption
// and the heading of a printed copy.
const QString &applicationTitle();

std::span<const CatalogueEntry> catalogue();

// The index of the component of that name, ASCII letter case ignored as a
// file's names are; -1 for none and for the empty name.
int indexOf(QByteArrayView name);

// The queries below take an index in component order and answer -1 or an
// empty list for -1.

// The container of a component; -1 for one on the window itself.
int containerOf(int index);
// The tab sheet that holds a component, directly or through a group box; -1 off the pages.
int pageOf(int index);
// The children of a container that Tab reaches, in Tab order.
std::span<const int> children(int index);
// The fields of a page in its Tab order, through its group boxes.
std::span<const int> tabFieldsOf(int page);
// The list view in the container of an entry list's button; -1 for another component.
int listOfCommand(int index);
// The component a label's accelerator focuses; -1 for none.
int focusTargetOf(int index);
// The caption a user reads next to a field, accelerator marks removed: a
// labelled edit's or check box's own caption, the separate label that focuses
// the field, or else the caption of the group box around it (the family
// status, and the two edits whose own label is a blank).
QString labelOf(int index);
// A component's own text (caption, label, title) with the accelerator marks removed.
QString captionOf(int index);
// The columns of a list view.
std::span<const ListColumn> columns(int index);
// The choices of a drop-down list, UTF-8.
std::span<const char *const> comboItems(int index);

// How a one- or two-digit year is read: in a date box by its notInFuture,
// in a list column holding dates by the date box that fills the column, so
// that a row's date means the same wherever the row is read.
ShortYear shortYearOf(const CatalogueEntry &dateBox);
ShortYear shortYearOf(const ListColumn &column);

// A caption without its accelerator marks: "&&" stays "&", a lone "&" goes.
QString withoutAccelerator(const QString &caption);

// The trips notice of Label3 (long text kept apart from the table).
extern const char *const TripsNotice;

// The counts of the table, said here once (the catalogue's tests check them).
constexpr int ComponentCount = 157;
constexpr int DocumentFieldCount = 48;
constexpr int EntryEditorCount = 18;

} // namespace anketer
