#pragma once
// Duplicate keys in JSON text. Qt's reader keeps the last of two equal keys
// of an object without a word, which would drop a value the user wrote.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace anketer {

// The first key that occurs twice in one object of text, which must be valid
// JSON; nothing when every object's keys differ.
std::optional<QString> firstDuplicateKey(QByteArrayView text);

} // namespace anketer
