#pragma once
// Cyrillic text in Latin letters by the rules of machine-readable travel
// documents (ICAO Doc 9303), as in Russian international passports: Ж ZH,
// Х KH, Ц TS, Щ SHCH, Ъ IE, Ю IU, Я IA, Ё and Э as E, Й as I, Ь dropped. The
// other Cyrillic letters that Windows-1251 holds take that table's spelling
// too (Ђ D, Ѓ G, Є IE, Ѕ DZ, І I, Ї I, Ј J, Љ LJ, Њ NJ, Ћ C, Ќ K, Ў U, Џ DZ,
// Ґ G). A letter of another Cyrillic alphabet takes the Latin of the letter it
// is made from (Ӂ ZH, Ӣ I) or of a near letter (Ә A, Қ K, Ө O, Ү U, Һ H), and
// one that nothing stands for is left out, so no Cyrillic letter ever reaches
// a Latin line. Everything else passes unchanged.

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

// Whether text has a letter that toLatin changes (a Cyrillic letter).
bool hasCyrillic(const QString &text);

} // namespace anketer
