#pragma once
// Windows-1251 bytes of a text, for rows and records that tests make by hand.

#include "store/text_codec.h"

#include <QByteArray>
#include <QString>

namespace anketer::testing {

inline QByteArray cp1251(const QString &text)
{
    return toWindows1251(text, u"test");
}

} // namespace anketer::testing
