/*
 * Lets unfinished or out-of-range numbers stand while typed and corrects them when the text is
 * interpreted. validate() refuses foreign characters and calls the rest acceptable or
 * intermediate; Qt passes intermediate text to fixup() when typing ends or commitTyping() asks for
 * it.
 */
#include "gui/spin_edit.h"

#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>

namespace anketer {

namespace {

// Digits, signs and the decimal separator: what a number box lets be typed.
bool typable(QChar character)
{
    return (character >= u'0' && character <= u'9') || character == u'+' || character == u'-' ||
           character == u'.' || character == u',' || QLocale().decimalPoint().contains(character);
}

} // namespace

SpinEdit::SpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void SpinEdit::commitTyping()
{
    interpretText();
}

void SpinEdit::dropTyping()
{
    // Keeps the line edit's signals from reporting the restored text as new typing.
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(textFromValue(value()));
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    const QString text = input.trimmed();
    if (!std::all_of(text.begin(), text.end(), typable))
        return QValidator::Invalid;
    bool whole = false;
    const int number = text.toInt(&whole);
    // With a range of 0 to 100, "250", "+5" and an empty text are all intermediate.
    return whole && number >= minimum() && number <= maximum() && !text.startsWith(u'+')
               ? QValidator::Acceptable
               : QValidator::Intermediate;
}

void SpinEdit::fixup(QString &input) const
{
    // A number past the range becomes the nearer bound; anything else reads as 0.
    bool whole = false;
    // Read as 64 bits so that 3000000000 still clamps to the maximum. The 0 for other text is
    // clamped too: a range of 1 to 9 gives 1.
    const qlonglong number = input.trimmed().toLongLong(&whole);
    const qlonglong value = whole ? std::clamp<qlonglong>(number, minimum(), maximum())
                                  : std::clamp(0, minimum(), maximum());
    input = QString::number(value);
}

} // namespace anketer
