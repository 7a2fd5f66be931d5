#include "gui/spin_edit.h"

#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace anketer {

namespace {

// Digits, signs and the decimal separator: what a number box lets be typed.
bool typable(QChar character)
{
    return (character >= u'0' && character <= u'9') || character == u'+' || character == u'-' ||
           character == u'.' || character == u',' || QLocale().decimalPoint().contains(character);
}

// The whole part of the number a text shows, with its sign and either
// decimal separator; 0 for a text that shows no number.
double wholePartShown(const QString &text)
{
    QString number = text.trimmed();
    number.replace(u',', u'.');
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral("."))
        number.replace(point, QStringLiteral("."));
    bool read = false;
    const double value = QLocale::c().toDouble(number, &read);
    return read && std::isfinite(value) ? std::trunc(value) : 0;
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

void SpinEdit::stepBy(int steps)
{
    const double from = wholePartShown(lineEdit()->displayText());
    const double to = std::clamp(from + double(steps) * singleStep(), double(minimum()),
                                 double(maximum()));
    // Shown again even when the value stays: the text may differ from it.
    setValue(int(to));
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this, nullptr))
        selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const double shown = wholePartShown(lineEdit()->displayText());
    // A text other than the number's own is corrected by any step.
    const bool corrects = lineEdit()->displayText() != textFromValue(value());
    StepEnabled steps = StepNone;
    if (corrects || shown < maximum())
        steps |= StepUpEnabled;
    if (corrects || shown > minimum())
        steps |= StepDownEnabled;
    return steps;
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
