#pragma once
// What the component store sees of a window: an owner with an ordered list of
// components, each with a name, a class name, a tag and, for seven of the
// kinds, a value. The store knows nothing else of the questionnaire.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

namespace anketer {

constexpr qint32 DocumentTag = -1;    // saved, loaded and reset by New
constexpr qint32 EntryEditorTag = -2; // reset by New, never saved

// What a component is, by its class. The store reads and writes the values of
// seven kinds: Edit, LabeledEdit, DateTimePicker, SpinEdit, CheckBox, ComboBox
// and ListView; every other kind holds no value it sees. Files spell a kind
// as its class name (className).
enum class Kind {
    Other, // a class not named below
    Edit,
    StatusBar,
    Panel,
    BitBtn,
    Label,
    Bevel,
    DateTimePicker,
    PageControl,
    TabSheet,
    StaticText,
    GroupBox,
    LabeledEdit,
    CheckBox,
    ComboBox,
    SpinEdit,
    ListView,
    MainMenu,
    MenuItem,
    Action,
    ActionList,
    OpenDialog,
    SaveDialog,
    Timer,
    XPManifest,
};

// The kind of a class name, the whole name compared without regard to ASCII
// letter case; Kind::Other for any other name.
Kind kindOfClass(QByteArrayView className);
// The class name a file records for a component of this kind, e.g.
// "TLabeledEdit"; empty for Kind::Other.
const char *className(Kind kind);

// ASCII-only upper case (a..z folded to A..Z), as names and class names compare.
QByteArray asciiUpper(QByteArrayView text);
bool asciiEqualsIgnoreCase(QByteArrayView a, QByteArrayView b);

// One row of a list view: the caption (first column) and the further columns.
// Texts are Windows-1251 bytes, exactly as a file stores them.
struct ListRow {
    QByteArray caption;
    QList<QByteArray> subItems;
    friend bool operator==(const ListRow &, const ListRow &) = default;
};

// The value interface of one component. Each kind uses its own group of
// members; the store calls only the group that the class name selects.
// Setters behave like the platform's controls: they raise the control's event
// only on a real change and apply the control's own limits.
class Component {
public:
    virtual ~Component() = default;

    virtual QByteArray name() const = 0;      // ASCII identifier
    virtual QByteArray className() const = 0; // as the class spells it, e.g. "TLabeledEdit"
    virtual qint32 tag() const = 0;
    // The kind its class name selects; a component whose class never changes
    // may answer from what it worked out once.
    virtual Kind kind() const { return kindOfClass(className()); }

    // TEdit, TLabeledEdit: the text as Windows-1251 bytes.
    virtual QByteArray textBytes() const { return {}; }
    virtual void setTextBytes(const QByteArray &) {}

    // TDateTimePicker: the date-time serial. Setting keeps the picker's own time
    // of day and throws EDateTimeError (keeping the old value) for a refused day.
    virtual double date() const { return 0; }
    virtual void setDate(double) {}
    // Throws the same EDateTimeError that setDate(value) would, changing nothing.
    virtual void checkDate(double) const {}

    // TSpinEdit: the value; setting clamps into the control's range.
    virtual qint32 spinValue() const { return 0; }
    virtual void setSpinValue(qint32) {}

    // TCheckBox: setting a new state raises the box's click event.
    virtual bool checked() const { return false; }
    virtual void setChecked(bool) {}

    // TComboBox: -1 when nothing is selected; an index outside the items selects nothing.
    virtual qint32 itemIndex() const { return -1; }
    virtual void setItemIndex(qint32) {}

    // TListView: rows in order. The texts of a row are its cells: the caption
    // is cell 0 and the sub-items follow. Views of cells last until the rows change.
    virtual qsizetype rowCount() const { return 0; }
    virtual qsizetype cellCount(qsizetype row) const;
    virtual QByteArrayView cell(qsizetype row, qsizetype index) const;
    virtual void appendRow(QByteArrayView caption) { Q_UNUSED(caption); }
    virtual void appendSubItem(QByteArrayView text) { Q_UNUSED(text); } // to the last row
    virtual void clearRows() {}

    // A copy of one row's cells.
    ListRow row(qsizetype index) const;
};

class ComponentOwner {
public:
    virtual ~ComponentOwner() = default;
    virtual int componentCount() const = 0;
    virtual Component &component(int index) = 0;
    // The first component in order whose name equals name, ASCII case ignored;
    // nullptr for none and for an empty name.
    virtual Component *findComponent(QByteArrayView name) = 0;
};

} // namespace anketer
