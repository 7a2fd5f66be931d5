/*
 * Looks a text up by its context and English source in a small fixed table. A pair that is not
 * there yields a null string, on which Qt goes on to the translators installed earlier.
 */
#include "gui/qt_texts_ru.h"

#include <cstring>

namespace anketer {

namespace {

struct Text {
    const char *context;
    const char *source;
    const char *russian;
};

// What the file dialog's list shows of a file's kind.
constexpr Text Texts[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "File", "Файл"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "File Folder", "Папка"},
    {"QAbstractFileIconProvider", "Alias", "Ссылка"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
    {"QAbstractFileIconProvider", "Unknown", "Неизвестный"},
};

} // namespace

QString QtTextsRu::translate(const char *context, const char *sourceText, const char *, int) const
{
    // strcmp may not be given a null pointer.
    if (!context || !sourceText)
        return {};
    // Both parts must match: "File" asked for in another context gets no answer here.
    for (const Text &text : Texts)
        if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
            return QString::fromUtf8(text.russian);
    return {};
}

} // namespace anketer
