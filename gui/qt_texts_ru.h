#pragma once
// Russian for the few texts of Qt's own dialogs that Qt's Russian
// translation lacks: the type column of the file dialog reads "Папка", not
// "Folder". Installed after Qt's translation, it is asked first and answers
// only these texts.

#include <QTranslator>

namespace anketer {

class QtTextsRu final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

} // namespace anketer
