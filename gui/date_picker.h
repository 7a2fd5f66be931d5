#pragma once

#include "model/date_text.h"

#include <QClipboard>
#include <QDateEdit>

class QCalendarWidget;

namespace anketer {

// A date box in the short date format with a drop-down calendar. It takes a
// date as people type it: the separator closes the day or the month (one digit
// will do) and never leaves the box; a one- or two-digit year is read as the
// date texts of the lists read it; a pasted date replaces the whole date. What
// is typed becomes the date when the box is left (Tab, Enter, a click
// elsewhere) or stepped; a date that does not exist or lies before 1900-01-01
// is refused, the box says why (gui/announcement.h: under the box, in the
// status bar and aloud) and keeps its previous date. Tab leaves the box at
// once instead of stepping through its day, month and year. Reached by any
// key (Tab, Shift+Tab, its accelerator, a page change) the box selects its
// first section, so that a whole date typed fills it from the start.
class DatePicker final : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent);

    // Takes what has been typed; false when it was refused.
    bool commitTyping();
    // Forgets what has been typed: the box shows its date again.
    void dropTyping();

    // How a one- or two-digit year typed or pasted is read.
    void setShortYear(ShortYear rule) { m_shortYear = rule; }

Q_SIGNALS:
    // Told why a typed or pasted date was refused.
    void refused(const QString &why);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void typeDigit(QChar digit);
    void typeSeparator();
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void refuse(const QString &why);
    void openCalendar();
    void frameCalendar();
    static void capitaliseMonthNames(QCalendarWidget &calendar);
    // A digit or the separator typed into the open calendar: closes it and
    // types the key into the box instead. False for other keys.
    bool typedIntoCalendar(QKeyEvent *key);
    void paintCalendarFrame(QWidget *popup);
    void showSections(const QStringList &sections, int current);
    QStringList sections() const;
    int sectionUnderCaret() const;
    void forgetTyping() { m_typedSection = -1; }

    int m_typedSection = -1; // the section being typed into; -1 before typing
    QString m_typed;         // the digits typed into it
    bool m_advanced = false; // the last digit filled a section and moved on
    int m_caretLeft = -1;    // where the typing left the caret
    QWidget *m_calendarPopup = nullptr;
    QDate m_dateBeforeCalendar;       // the date when the calendar opened
    bool m_calendarCancelled = false; // Escape was pressed in the open calendar
    ShortYear m_shortYear = ShortYear::AroundNow;
};

} // namespace anketer
