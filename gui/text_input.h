#pragma once
// Text fields take only what a questionnaire file can store: characters that
// Windows-1251 has, no control characters, and no more characters than the
// field's limit. What the user enters beyond that, typed, pasted or dropped,
// is left out and the field says why, so nothing typed is lost silently on
// saving. The text the field already holds (loaded from a file, say) is never
// cut or filtered: only what an input adds is checked.

#include <QValidator>

#include <functional>

namespace anketer {

class StorableTextValidator final : public QValidator {
    Q_OBJECT
public:
    using RefusalHandler = std::function<void(const QString &why)>;
    using StoredText = std::function<QString()>;

    // maxLength: the most characters an input may bring the text to; a text
    // that is longer already may keep its length but not grow.
    explicit StorableTextValidator(int maxLength, QObject *parent = nullptr)
        : QValidator(parent), m_maxLength(maxLength)
    {
    }

    // The text the field holds before an input; without it, empty.
    void setStoredText(StoredText storedText) { m_storedText = std::move(storedText); }
    // Told, once per input, why part of it was left out.
    void setRefusalHandler(RefusalHandler handler) { m_onRefusal = std::move(handler); }

    // Compares input with the stored text; of what the input added, leaves out
    // every character that cannot be stored and cuts what goes beyond the
    // limit, keeping the cursor after the same characters it followed. The
    // result is always acceptable.
    State validate(QString &input, int &position) const override;

private:
    int m_maxLength;
    StoredText m_storedText;
    RefusalHandler m_onRefusal;
};

// What the field says when an input was shortened: the characters left out
// (each once, in order; a control character by its code) and the limit when
// the input was cut to it (0 when it was not).
QString refusalText(QStringView refused, int cutToLimit = 0);

} // namespace anketer
