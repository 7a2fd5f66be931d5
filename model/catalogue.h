#pragma once
// The main window's 157 components in component order: the one table from
// which the questionnaire model, the window's layout, its Tab order and the
// record order of every file are built.

#include <QString>
#include <QtGlobal>

#include <span>

namespace anketer {

enum class LabelPosition { None, Left, Above };
enum class ColumnAlignment { Left, Centre };

struct CatalogueEntry {
    const char *name = nullptr;
    const char *className = nullptr;
    qint32 tag = 0;
    // The container's name; nullptr for a component placed on the window itself
    // (or owned by it without a place, like the menu, dialogs and the timer).
    const char *container = nullptr;
    // Position in the container's client area and size, in pixels at 96 dpi.
    // Docked components give the size they take; -1 where a value is unused.
    int left = -1, top = -1, width = -1, height = -1;
    int tabOrder = -1;            // within the container; -1 for never focused by Tab
    const char *text = nullptr;   // caption, label, title or menu text (UTF-8), "&" marks
    const char *hint = nullptr;   // tooltip
    LabelPosition labelPosition = LabelPosition::None; // TLabeledEdit only
    int limit = 0;                // max characters of a text; max value of a spin edit
    bool startsDisabled = false;
    const char *focusTarget = nullptr; // TLabel: the control its accelerator focuses
    const char *shortcut = nullptr;    // menu items and actions, e.g. "Ctrl+N"
    int fontPixels = 0;                // 0: the window font (11 pixels)
    bool bold = false;
};

// The application title: the main window's caption, every error box's caption
// and the heading of a printed copy.
const QString &applicationTitle();

std::span<const CatalogueEntry> catalogue();

// The index of a component in component order, or -1.
int catalogueIndex(const char *name);

struct ListColumn {
    const char *caption;
    int width;
    ColumnAlignment alignment;
};

// The columns of the four list views (lvChildren, lvBrothers, lvFriends, lvCountries).
std::span<const ListColumn> listColumns(const char *listName);

// The choices of the two drop-down lists (cbxFamilyStatus, cbxCountry), UTF-8.
std::span<const char *const> comboItems(const char *comboName);

// The trips notice of Label3 (long text kept apart from the table).
extern const char *const TripsNotice;

constexpr int ComponentCount = 157;
constexpr int DocumentFieldCount = 48;
constexpr int EntryEditorCount = 18;

} // namespace anketer
