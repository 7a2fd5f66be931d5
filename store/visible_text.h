#pragma once
// Text for messages that a terminal or a message box shows as it is: names
// read from a file and file names may hold any byte, so control characters
// and bytes of a file name that are no UTF-8 are written as escapes instead.

#include <QString>
#include <QStringView>

namespace anketer {

// Control characters (U+0000 to U+001F, U+007F to U+009F) and the bytes a
// file name carries undecoded (see fileNameFromNative) as "\xNN"; the marks
// that turn the direction of text (U+202A to U+202E, U+2066 to U+2069) as
// "\uXXXX"; a backslash as "\\", so that an escape in the text cannot be
// told for one made here.
QString visibleText(QStringView text);

} // namespace anketer
