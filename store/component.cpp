#include "component.h"

#include <array>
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
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

Kind kindOfClass(QByteArrayView className)
{
    static constexpr std::array<std::pair<const char *, Kind>, 7> kinds{{
        {"TEdit", Kind::Edit},
        {"TLabeledEdit", Kind::LabeledEdit},
        {"TDateTimePicker", Kind::DateTimePicker},
        {"TSpinEdit", Kind::SpinEdit},
        {"TCheckBox", Kind::CheckBox},
        {"TComboBox", Kind::ComboBox},
        {"TListView", Kind::ListView},
    }};
    for (const auto &[name, kind] : kinds)
        if (asciiEqualsIgnoreCase(className, QByteArrayView(name)))
            return kind;
    return Kind::Other;
}

const ListRow &Component::row(qsizetype) const
{
    static const ListRow empty;
    return empty;
}

} // namespace anketer
