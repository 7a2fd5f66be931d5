#pragma once
// The window's own kinds of control, where Qt's differ from the layout's:
// a text box with its attached label, a date box that takes dates as people
// type them, a number box that corrects on leaving, a group box and check
// boxes whose accelerators the window dispatches itself, the bevel line and
// the page title strip.

#include "model/catalogue.h"
#include "model/date_text.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSpinBox>
#include <QStyledItemDelegate>

class QAbstractButton;

namespace anketer {

class CaptionLabel;

// A text box with its caption label beside (left) or above it. The label is a
// sibling in the same container and follows the box's place and enabled state.
class LabeledEdit final : public QLineEdit {
    Q_OBJECT
public:
    LabeledEdit(const QString &caption, LabelPosition position, QWidget *parent);

    CaptionLabel *editLabel() const { return m_label; }
    LabelPosition labelPosition() const { return m_position; }
    // Places the label by the box; the box's move and resize events do it too,
    // but a hidden box gets those only when it is first shown.
    void placeLabel();
    // Where the caret is drawn, in the box's coordinates.
    QRect caretRect() const { return cursorRect(); }

protected:
    void changeEvent(QEvent *event) override;
    // Reached by the keyboard or by the program, the box selects its whole
    // text, so that typing replaces it; a mouse click places the caret.
    void focusInEvent(QFocusEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CaptionLabel *m_label;
    LabelPosition m_position;
};

// A date box in the short date format with a drop-down calendar. It takes a
// date as people type it: the separator closes the day or the month (one digit
// will do) and never leaves the box; a one- or two-digit year is read as the
// date texts of the lists read it; a pasted date replaces the whole date. What
// is typed becomes the date when the box is left (Tab, Enter, a click
// elsewhere) or stepped; a date that does not exist or lies before 1900-01-01
// is refused, the box says why and keeps its previous date. Tab leaves the
// box at once instead of stepping through its day, month and year.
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
    ShortYear m_shortYear = ShortYear::AroundNow;
};

// A number box whose text may pass its range while it is typed; when it is
// left, a number past the range becomes the nearer bound and a text that is no
// whole number reads as 0. Letters cannot be typed.
class SpinEdit final : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent);

    // Takes what has been typed as leaving the box would, the range corrected.
    void commitTyping();
    // Forgets what has been typed: the box shows its number again.
    void dropTyping();

protected:
    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;
};

// A group box with its caption in its top border, showing its accelerator
// but taking no shortcut.
class GroupBox final : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The items of a drop-down list, 13 pixels high.
class ComboItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A drop-down list whose items are 13 pixels high. Its popup list is made
// when it first opens: making it costs more than the box itself. The hidden
// list has no current item, so nothing in it claims the focus for a screen
// reader once it is closed.
class DropDownList final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;

private:
    bool m_itemsSized = false;
};

// The look of a drop-down list: its items drop down below the box instead of
// over it.
class DropDownListStyle final : public QProxyStyle {
    Q_OBJECT
public:
    DropDownListStyle() = default;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};

// A line etched along the top edge: the divider above the bottom bar.
class Bevel final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A page's title strip: centred bold text in a sunken frame.
class TitleStrip final : public QLabel {
    Q_OBJECT
public:
    TitleStrip(const QString &title, QWidget *parent);
};

// Where a wider face than the layout's makes a check box's caption longer than
// the box, the letters are set a little closer until it fits; nothing moves.
void fitCaption(QCheckBox *box);

// Buttons keep the "&" of their caption underlined but register no shortcut.
void dropMnemonicShortcut(QAbstractButton *button);

} // namespace anketer
