#pragma once
// Text typed on the Latin (US) keyboard layout while the user meant the
// Russian one: the keys mapped back to the Russian letters they carry, and a
// judgement whether the result reads as Russian.

#include <QString>
#include <QStringView>

#include <optional>

namespace anketer {

// The text with every Latin letter replaced by the Russian letter on the same
// key, in the same case. The punctuation keys that carry Russian letters
// ("[", "]", ";", "'", ",", ".", "`" and their shifted forms) are taken as
// letters only right next to a Latin letter; everything else stays.
QString fromLatinLayout(QStringView text);

// The Russian text that text was probably meant to be, when text holds Latin
// letters only (no Cyrillic ones), too few Latin vowels to be a word written
// in Latin letters, and its conversion reads as Russian: enough vowels, and no
// word that begins with "ь", "ъ" or "ы". Otherwise none.
std::optional<QString> mistypedRussian(QStringView text);

} // namespace anketer
