/*
 * Maps class names to kinds and back through one table, with the ASCII case folding that the
 * look-up shares with name comparison. kindOfClass scans the table and className indexes it, so
 * its order must follow Kind. The Component defaults describe a component without cells, and row
 * copies whatever a subclass's overrides return.
 */
#include "store/component.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace anketer {

static char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

QByteArray asciiUpper(QByteArrayView text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = upperAscii(text[i]);
    return result;
}

bool asciiEqualsIgnoreCase(QByteArrayView a, QByteArrayView b)
{
    // Folding keeps lengths, so unequal sizes settle the answer.
    if (a.size() != b.size())
        return false;
    // Names are nearly always spelt alike; the byte compare settles those at once.
    if (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0)
        return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

namespace {

// The class names, by Kind.
constexpr const char *ClassNames[] = {
    "",
    "TEdit",
    "TStatusBar",
    "TPanel",
    "TBitBtn",
    "TLabel",
    "TBevel",
    "TDateTimePicker",
    "TPageControl",
    "TTabSheet",
    "TStaticText",
    "TGroupBox",
    "TLabeledEdit",
    "TCheckBox",
    "TComboBox",
    "TSpinEdit",
    "TListView",
    "TMainMenu",
    "TMenuItem",
    "TAction",
    "TActionList",
    "TOpenDialog",
    "TSaveDialog",
    "TTimer",
    "TXPManifest",
};
// Catches a missing or extra name, but not two swapped ones.
static_assert(std::size(ClassNames) == std::size_t(Kind::XPManifest) + 1);

} // namespace

Kind kindOfClass(QByteArrayView className)
{
    // Entry 0 belongs to Kind::Other, so the scan starts at 1: "tedit" matches entry 1 and gives
    // Kind::Edit.
    for (std::size_t kind = 1; kind < std::size(ClassNames); ++kind)
        if (asciiEqualsIgnoreCase(className, ClassNames[kind]))
            return Kind(kind);
    return Kind::Other;
}

const char *className(Kind kind)
{
    return ClassNames[std::size_t(kind)];
}

qsizetype Component::cellCount(qsizetype) const
{
    return 0;
}

QByteArrayView Component::cell(qsizetype, qsizetype) const
{
    return {};
}

ListRow Component::row(qsizetype index) const
{
    ListRow row;
    // Returning early for no cells keeps the reserve size from becoming -1. Three cells give a
    // caption and two sub-items.
    const qsizetype cells = cellCount(index);
    if (cells == 0)
        return row;
    row.caption = cell(index, 0).toByteArray();
    row.subItems.reserve(cells - 1);
    for (qsizetype subItem = 1; subItem < cells; ++subItem)
        row.subItems.append(cell(index, subItem).toByteArray());
    return row;
}

} // namespace anketer
