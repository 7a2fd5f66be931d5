#include "gui/date_picker.h"

#include "gui/announcement.h"

#include "model/date_text.h"
#include "store/errors.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <memory>

namespace anketer {

namespace {

const QDate EarliestDate(1900, 1, 1);
constexpr int CalendarBorder = 1;
constexpr int CalendarShadow = 2;

// The field letter of each section of a pattern: d, M or y.
QChar letterOf(const DatePattern &pattern, int section)
{
    static const char16_t letters[3][3] = {
        {u'd', u'M', u'y'}, {u'M', u'd', u'y'}, {u'y', u'M', u'd'}};
    return QChar(letters[pattern.order][section]);
}

int widthOf(QChar letter)
{
    return letter == u'y' ? 4 : 2;
}

// A first digit after which no second one can follow: 4 to 9 for a day, 2 to 9
// for a month.
bool endsSectionAlone(QChar letter, QChar digit)
{
    if (letter == u'd')
        return digit > u'3';
    if (letter == u'M')
        return digit > u'1';
    return false;
}

// How a date is typed in the pattern, e.g. "ДД.ММ.ГГГГ".
QString typingHint(const DatePattern &pattern)
{
    QString hint;
    for (int section = 0; section < 3; ++section) {
        if (section > 0)
            hint += pattern.separator;
        const QChar letter = letterOf(pattern, section);
        hint += letter == u'd' ? u"ДД"_qs : letter == u'M' ? u"ММ"_qs : u"ГГГГ"_qs;
    }
    return hint;
}

// The day a date text names in the user's pattern; invalid when it names none.
QDate dayOfText(const QString &text, ShortYear rule)
{
    try {
        return dateFromSerial(parseDateText(text, rule));
    } catch (const Exception &) {
        return {};
    }
}

QString tooEarlyReason(const QString &displayFormat)
{
    return QStringLiteral("Дата не может быть раньше %1. Осталась прежняя дата")
        .arg(EarliestDate.toString(displayFormat));
}

} // namespace

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(currentDatePattern().qtFormat());
    setMinimumDate(EarliestDate);
    setMaximumDate(QDate(9999, 12, 31));
    // What is typed becomes the date when it is taken, not key by key.
    setKeyboardTracking(false);
    lineEdit()->installEventFilter(this);
}

QStringList DatePicker::sections() const
{
    const QChar separator = currentDatePattern().separator;
    QStringList parts = lineEdit()->text().split(separator);
    if (parts.size() != 3)
        parts = date().toString(displayFormat()).split(separator);
    return parts;
}

int DatePicker::sectionUnderCaret() const
{
    const QLineEdit *edit = lineEdit();
    const int position = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int section = int(edit->text().left(position).count(currentDatePattern().separator));
    return std::min(section, 2);
}

void DatePicker::showSections(const QStringList &parts, int current)
{
    const QChar separator = currentDatePattern().separator;
    QLineEdit *edit = lineEdit();
    // The typed text is the box's own until it is taken: the date editor does
    // not read it section by section meanwhile.
    const QSignalBlocker blocker(edit);
    const QValidator *validator = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(parts.join(separator));
    edit->setValidator(validator);
    int start = 0;
    for (int section = 0; section < current; ++section)
        start += int(parts.at(section).size()) + 1;
    if (m_typed.isEmpty())
        edit->setSelection(start, int(parts.at(current).size()));
    else
        edit->setCursorPosition(start + int(m_typed.size()));
    m_caretLeft = edit->cursorPosition();
}

void DatePicker::typeDigit(QChar digit)
{
    const DatePattern pattern = currentDatePattern();
    QStringList parts = sections();
    const int section = sectionUnderCaret();
    if (section != m_typedSection || lineEdit()->cursorPosition() != m_caretLeft) {
        m_typedSection = section;
        m_typed.clear();
    }
    const QChar letter = letterOf(pattern, section);
    // A full year typed over starts again.
    if (m_typed.size() >= widthOf(letter))
        m_typed.clear();
    m_typed += digit;
    parts[section] = m_typed;
    m_advanced = false;
    int current = section;
    const bool full = m_typed.size() == widthOf(letter) ||
                      (m_typed.size() == 1 && endsSectionAlone(letter, digit));
    if (full && section < 2) {
        current = section + 1;
        m_typedSection = current;
        m_typed.clear();
        m_advanced = true;
    }
    showSections(parts, current);
}

void DatePicker::typeSeparator()
{
    const int section = sectionUnderCaret();
    // The separator after a section that filled up and moved on closes that
    // section; typed at the end it stays in the box.
    if (m_advanced && section == m_typedSection) {
        m_advanced = false;
        return;
    }
    m_advanced = false;
    if (section >= 2)
        return;
    m_typedSection = section + 1;
    m_typed.clear();
    showSections(sections(), section + 1);
}

void DatePicker::paste(QClipboard::Mode mode)
{
    const QString text = QApplication::clipboard()->text(mode).trimmed();
    forgetTyping();
    const QDate day = dayOfText(text, m_shortYear);
    if (!day.isValid())
        refuse(QStringLiteral("Вставленный текст «%1» не дата вида %2. Осталась прежняя дата")
                   .arg(text, typingHint(currentDatePattern())));
    else if (day < EarliestDate)
        refuse(tooEarlyReason(displayFormat()));
    else
        setDate(day);
}

bool DatePicker::commitTyping()
{
    const QString text = lineEdit()->text();
    const QString shown = date().toString(displayFormat());
    const int section = sectionUnderCaret();
    const bool typed = m_typedSection >= 0;
    forgetTyping();
    m_advanced = false;
    if (text == shown) {
        // The date editor's own idea of the section is stale after typing.
        if (typed)
            setCurrentSectionIndex(section);
        return true;
    }
    const QDate day = dayOfText(text, m_shortYear);
    bool taken = false;
    if (!day.isValid())
        refuse(QStringLiteral("Такой даты нет: %1. Дата набирается так: %2. Осталась прежняя дата")
                   .arg(text, typingHint(currentDatePattern())));
    else if (day < EarliestDate)
        refuse(tooEarlyReason(displayFormat()));
    else
        taken = true;
    if (taken && day != date()) {
        setDate(day);
    } else {
        // The previous date is shown again.
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(shown);
    }
    setCurrentSectionIndex(section);
    return taken;
}

void DatePicker::dropTyping()
{
    forgetTyping();
    m_advanced = false;
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(date().toString(displayFormat()));
}

void DatePicker::refuse(const QString &why)
{
    showRefusal(this, why);
    Q_EMIT refused(why);
}

void DatePicker::openCalendar()
{
    // As a click on the drop-down arrow opens it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void DatePicker::frameCalendar()
{
    // The calendar drops down in a frame with a shadow at its right and bottom.
    QWidget *popup = calendarWidget()->parentWidget();
    if (!popup || !popup->layout())
        return;
    popup->layout()->setContentsMargins(CalendarBorder, CalendarBorder,
                                        CalendarBorder + CalendarShadow,
                                        CalendarBorder + CalendarShadow);
    popup->installEventFilter(this);
    m_calendarPopup = popup;
    // Digits typed while the calendar is open are the box's: the calendar's
    // own date and year editors would read them their own way.
    QCalendarWidget *calendar = calendarWidget();
    calendar->setDateEditEnabled(false);
    calendar->installEventFilter(this);
    for (QWidget *part : calendar->findChildren<QWidget *>())
        part->installEventFilter(this);
    capitaliseMonthNames(*calendar);
}

// The calendar's heading names the month as a title does, "Март 1980": the
// Russian stand-alone month names are written in lower case. The calendar
// writes its heading anew whenever it turns to another month.
void DatePicker::capitaliseMonthNames(QCalendarWidget &calendar)
{
    auto *month = calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    if (!month)
        return;
    const auto capitalised = [](QString text) {
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        return text;
    };
    const auto update = [month, capitalised] {
        month->setText(capitalised(month->text()));
        if (month->menu())
            for (QAction *action : month->menu()->actions())
                action->setText(capitalised(action->text()));
    };
    update();
    connect(&calendar, &QCalendarWidget::currentPageChanged, month, update);
}

bool DatePicker::typedIntoCalendar(QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = key->text();
    if (modifiers != Qt::NoModifier || text.size() != 1)
        return false;
    const QChar character = text.at(0);
    if ((character < u'0' || character > u'9') && character != currentDatePattern().separator)
        return false;
    // The calendar closes on the first of them, and the date is typed into
    // the box from its first section, as after entering it.
    m_calendarPopup->hide();
    setFocus(Qt::PopupFocusReason);
    forgetTyping();
    m_advanced = false;
    lineEdit()->setCursorPosition(0);
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text);
    keyPressEvent(&typed);
    return true;
}

void DatePicker::paintCalendarFrame(QWidget *popup)
{
    QPainter painter(popup);
    const QRect frame = popup->rect().adjusted(0, 0, -CalendarShadow, -CalendarShadow);
    painter.fillRect(popup->rect(), popup->palette().window());
    const QColor shadow = popup->palette().color(QPalette::Shadow);
    painter.fillRect(
        QRect(frame.right() + 1, CalendarShadow, CalendarShadow, popup->height() - CalendarShadow),
        shadow);
    painter.fillRect(
        QRect(CalendarShadow, frame.bottom() + 1, popup->width() - CalendarShadow, CalendarShadow),
        shadow);
    painter.setPen(popup->palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

bool DatePicker::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Tab leaves at once instead of stepping through the sections.
            commitTyping();
            const bool forward =
                key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    return QDateEdit::event(event);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_calendarPopup && event->type() == QEvent::Paint)
        paintCalendarFrame(m_calendarPopup);
    // The hidden calendar follows the box's date without telling its days'
    // view: a table view tells accessibility its new current day as the
    // focus, focused or not, which would pull a screen reader into the
    // closed calendar at each step of the box. Opened, it draws and tells
    // the day as usual.
    if (watched == m_calendarPopup &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const auto *days = calendarWidget()->findChild<QAbstractItemView *>();
        if (days && days->selectionModel())
            days->selectionModel()->blockSignals(event->type() == QEvent::Hide);
    }
    // Each day moved to in the open calendar becomes the box's date at once,
    // and the calendar takes it as the date to go back to as well; Escape
    // gives back the date the box had when the calendar opened.
    if (watched == m_calendarPopup && event->type() == QEvent::Show) {
        m_dateBeforeCalendar = date();
        m_calendarCancelled = false;
    }
    if (watched == m_calendarPopup && event->type() == QEvent::Hide && m_calendarCancelled) {
        m_calendarCancelled = false;
        if (m_dateBeforeCalendar.isValid())
            setDate(m_dateBeforeCalendar);
    }
    // Only an Escape that closes the calendar counts: one that closes the
    // calendar's year editor leaves it open.
    if (event->type() == QEvent::KeyPress && m_calendarPopup && m_calendarPopup->isVisible() &&
        watched != lineEdit() && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel) &&
        !m_calendarCancelled) {
        m_calendarCancelled = true;
        QMetaObject::invokeMethod(
            this, [this] { m_calendarCancelled = false; }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress && m_calendarPopup && m_calendarPopup->isVisible() &&
        watched != lineEdit() && typedIntoCalendar(static_cast<QKeyEvent *>(event)))
        return true;
    // A click in the text places the caret anew: what was typed is taken first.
    if (watched == lineEdit() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        commitTyping();
    // A middle click pastes the selection as the keys paste the clipboard.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
        QApplication::clipboard()->supportsSelection()) {
        paste(QClipboard::Selection);
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    if (modifiers == Qt::NoModifier && text.size() == 1 && text.at(0).isPrint()) {
        const QChar character = text.at(0);
        if (character >= u'0' && character <= u'9')
            typeDigit(character);
        else if (character == currentDatePattern().separator)
            typeSeparator();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) {
            openCalendar();
            event->accept();
            return;
        }
        Q_FALLTHROUGH();
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Steps the section under the caret of the date typed so far.
        if (!commitTyping()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitTyping();
        break;
    case Qt::Key_Backspace:
        if (m_typedSection >= 0 && (!m_typed.isEmpty() || (m_advanced && m_typedSection > 0))) {
            // Takes the last digit back, also from the section that filled up.
            QStringList parts = sections();
            if (m_typed.isEmpty()) {
                --m_typedSection;
                m_typed = parts.at(m_typedSection);
            }
            m_advanced = false;
            m_typed.chop(1);
            parts[m_typedSection] = m_typed;
            showSections(parts, m_typedSection);
            event->accept();
            return;
        }
        commitTyping();
        break;
    case Qt::Key_F4:
        openCalendar();
        event->accept();
        return;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        break;
    default:
        if (m_typedSection >= 0)
            commitTyping();
        break;
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    forgetTyping();
    m_advanced = false;
    // Reached by a key, the box selects its first section, so that a whole
    // date typed fills it from the start; the date editor would select the
    // last one on Shift+Tab.
    if (event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent forward(event->type(), Qt::TabFocusReason);
        QDateEdit::focusInEvent(&forward);
        return;
    }
    QDateEdit::focusInEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    // The drop-down calendar takes the focus only while it is open.
    if (event->reason() != Qt::PopupFocusReason)
        commitTyping();
    QDateEdit::focusOutEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent *event)
{
    // The calendar opens on the date typed so far.
    commitTyping();
    if (!m_calendarPopup)
        frameCalendar();
    QDateEdit::mousePressEvent(event);
}

void DatePicker::contextMenuEvent(QContextMenuEvent *event)
{
    // The text's own menu, whose Paste takes the date as Ctrl+V does instead
    // of inserting the clipboard's text into the sections; the line edit
    // names its Paste only by text, which ends with the Paste shortcut.
    commitTyping();
    std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    const QString pasteShortcut =
        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction *action : menu->actions()) {
        if (!action->text().endsWith(pasteShortcut))
            continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, this, [this] { paste(); });
    }
    menu->addSeparator();
    const StepEnabled steps = stepEnabled();
    QAction *up = menu->addAction(QAbstractSpinBox::tr("&Step up"));
    up->setEnabled(steps.testFlag(StepUpEnabled));
    QObject::connect(up, &QAction::triggered, this, [this] { stepBy(1); });
    QAction *down = menu->addAction(QAbstractSpinBox::tr("Step &down"));
    down->setEnabled(steps.testFlag(StepDownEnabled));
    QObject::connect(down, &QAction::triggered, this, [this] { stepBy(-1); });
    menu->exec(event->globalPos());
    event->accept();
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Moves between the sections and never out of the box: Tab has left it
    // before this is asked.
    const int index = currentSectionIndex() + (next ? 1 : -1);
    if (index >= 0 && index < sectionCount())
        setCurrentSectionIndex(index);
    return true;
}

} // namespace anketer
