/*
 * Scans JSON text once from left to right with a stack of open containers and stops at the first
 * key already seen in the same object. Strings are skipped as whole tokens, so brackets and commas
 * inside them have no effect.
 */
#include "cli/json_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <vector>

namespace anketer {

namespace {

// The end of the string token that starts at begin (its opening quote).
qsizetype stringEnd(QByteArrayView text, qsizetype begin)
{
    qsizetype i = begin + 1;
    // A backslash takes the next character with it, so the escaped quote in "a\"b" does not end
    // the token.
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return i + 1;
}

QString decodedString(QByteArrayView token)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + token.toByteArray() + ']');
    return document.array().at(0).toString();
}

} // namespace

std::optional<QString> firstDuplicateKey(QByteArrayView text)
{
    // One entry per open container: the keys seen so far, or none for an array.
    struct Container {
        bool object;
        bool expectingKey;
        QSet<QString> keys;
    };
    std::vector<Container> open;
    for (qsizetype i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            const qsizetype end = stringEnd(text, i);
            if (!open.empty() && open.back().object && open.back().expectingKey) {
                const QString key = decodedString(text.sliced(i, end - i));
                if (open.back().keys.contains(key))
                    return key;
                open.back().keys.insert(key);
                // The next string is this key's value, not a key, until a comma sets the flag
                // again: {"a": "a"} has no duplicate.
                open.back().expectingKey = false;
            }
            i = end;
            continue;
        }
        if (c == '{')
            open.push_back({true, true, {}});
        else if (c == '[')
            open.push_back({false, false, {}});
        else if ((c == '}' || c == ']') && !open.empty())
            open.pop_back();
        else if (c == ',' && !open.empty() && open.back().object)
            open.back().expectingKey = true;
        ++i;
    }
    return std::nullopt;
}

} // namespace anketer
