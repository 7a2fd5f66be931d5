#pragma once
// Russian text in Latin letters by the rules of machine-readable travel
// documents (ICAO Doc 9303), as in Russian international passports: Ж ZH,
// Х KH, Ц TS, Щ SHCH, Ъ IE, Ю IU, Я IA, Ё and Э as E, Й as I, Ь dropped.
// Everything that is not a Russian letter passes unchanged.

#include <QString>

namespace anketer {

enum class LatinCase {
    // As the source: a capital gives a capital ("Жуков" -> "Zhukov"), and a
    // capital among capitals gives capitals only ("ЖУКОВ" -> "ZHUKOV").
    Source,
    // Capitals throughout, as names and places stand in a passport; letters
    // that are not Russian become capitals as well.
    Passport,
};

QString toLatin(const QString &text, LatinCase letterCase = LatinCase::Source);

// Whether text has a letter that toLatin changes (a Russian letter).
bool hasCyrillic(const QString &text);

} // namespace anketer
