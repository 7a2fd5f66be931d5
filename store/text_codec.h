#pragma once
// Conversion between the model's Unicode text and the Windows-1251 bytes of
// files, through Qt's codec. Every byte decodes, and every decoded text
// encodes back to the same bytes.

#include <QByteArray>
#include <QString>

#include <optional>

namespace anketer {

QString fromWindows1251(QByteArrayView bytes);

// The first character of text that Windows-1251 cannot store, if any.
std::optional<char32_t> firstUnstorableCharacter(QStringView text);
bool isStorable(char32_t character);

// Throws EEncodingError naming fieldName and the character when text holds a
// character that Windows-1251 cannot store.
QByteArray toWindows1251(QStringView text, QStringView fieldName);

} // namespace anketer
