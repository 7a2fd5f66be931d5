#include "gui/text_input.h"

#include "store/text_codec.h"

#include <algorithm>

namespace anketer {

namespace {

// A character a text field can hold: Windows-1251 has it and it is no control
// character (a line break or a tab means nothing in a one-line field).
bool fitsTextField(char32_t character)
{
    return isStorable(character) && QChar::category(character) != QChar::Other_Control;
}

// The character starting at index i of text and the number of UTF-16 units it takes.
char32_t characterAt(QStringView text, qsizetype i, qsizetype &units)
{
    const QChar first = text.at(i);
    if (first.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(first, text.at(i + 1));
    }
    units = 1;
    return first.unicode();
}

QString describe(char32_t character)
{
    if (QChar::isSurrogate(character) || !QChar::isPrint(character))
        return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    return QString::fromUcs4(&character, 1);
}

// "знака" after 1, 21, 31 ...; "знаков" otherwise, as after "не больше".
QString charactersAfter(int count)
{
    return count % 10 == 1 && count % 100 != 11 ? QStringLiteral("знака")
                                                : QStringLiteral("знаков");
}

QString refusalText(const QList<char32_t> &refused, int cutToLimit)
{
    QStringList lines;
    if (!refused.isEmpty()) {
        QStringList characters;
        for (char32_t character : refused)
            characters.append(describe(character));
        lines.append(QStringLiteral("Эти знаки нельзя сохранить в анкете, они не вставлены: %1")
                         .arg(characters.join(u' ')));
    }
    if (cutToLimit > 0)
        lines.append(QStringLiteral("В поле помещается не больше %1 %2, лишние не вставлены")
                         .arg(cutToLimit)
                         .arg(charactersAfter(cutToLimit)));
    return lines.join(u'\n');
}

} // namespace

QValidator::State StorableTextValidator::validate(QString &input, int &position) const
{
    const QString stored = m_storedText ? m_storedText() : QString();
    if (input == stored)
        return Acceptable;

    // What the input added lies between the parts it kept of the stored text.
    // Typing, pasting and dropping leave the cursor after what they added, and
    // the text after it as it was: that fixes the end of the added part even
    // where its last characters equal those before it in the stored text.
    const qsizetype common = std::min(input.size(), stored.size());
    const qsizetype afterCursor = input.size() - std::clamp<qsizetype>(position, 0, input.size());
    qsizetype suffix = 0;
    if (afterCursor <= stored.size() &&
        QStringView(input).last(afterCursor) == QStringView(stored).last(afterCursor)) {
        suffix = afterCursor;
    } else {
        while (suffix < common &&
               input.at(input.size() - 1 - suffix) == stored.at(stored.size() - 1 - suffix))
            ++suffix;
    }
    qsizetype prefix = 0;
    while (prefix < common - suffix && input.at(prefix) == stored.at(prefix))
        ++prefix;
    const qsizetype addedEnd = input.size() - suffix;

    QString kept;
    QList<char32_t> refused;
    qsizetype keptBeforeCursor = 0;
    qsizetype units = 1;
    for (qsizetype i = prefix; i < addedEnd; i += units) {
        const char32_t character = characterAt(input, i, units);
        if (fitsTextField(character)) {
            if (i < position)
                ++keptBeforeCursor;
            kept.append(QChar(char16_t(character)));
        } else if (!refused.contains(character)) {
            refused.append(character);
        }
    }

    // A text may not grow past the limit, nor past its own length where a file
    // gave it a longer one.
    int cutToLimit = 0;
    if (m_maxLength > 0) {
        const qsizetype allowed = std::max<qsizetype>(m_maxLength, stored.size());
        const qsizetype room = std::max<qsizetype>(0, allowed - prefix - suffix);
        if (kept.size() > room) {
            kept.truncate(room);
            keptBeforeCursor = std::min(keptBeforeCursor, room);
            cutToLimit = m_maxLength;
        }
    }
    if (refused.isEmpty() && cutToLimit == 0)
        return Acceptable;

    const qsizetype removed = (addedEnd - prefix) - kept.size();
    if (position >= addedEnd)
        position -= int(removed);
    else if (position > prefix)
        position = int(prefix + keptBeforeCursor);
    input = input.left(prefix) + kept + input.right(suffix);

    if (m_onRefusal)
        m_onRefusal(refusalText(refused, cutToLimit));
    return Acceptable;
}

QString refusalText(QStringView refused, int cutToLimit)
{
    QList<char32_t> characters;
    qsizetype units = 1;
    for (qsizetype i = 0; i < refused.size(); i += units)
        characters.append(characterAt(refused, i, units));
    return refusalText(characters, cutToLimit);
}

} // namespace anketer
