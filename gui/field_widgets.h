#pragma once
// The window's own kinds of control, where Qt's differ from the layout's:
// a text box with its attached label, a date box that leaves on Tab, a group
// box and check boxes whose accelerators the window dispatches itself, the
// bevel line and the page title strip.

#include "model/catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

protected:
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CaptionLabel *m_label;
    LabelPosition m_position;
};

// A date box in the short date format with a drop-down calendar. Tab leaves it
// at once instead of stepping through its day, month and year.
class DatePicker final : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent);

protected:
    bool focusNextPrevChild(bool next) override;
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
// when it first opens: making it costs more than the box itself.
class DropDownList final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

private:
    bool m_itemsSized = false;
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

// Buttons keep the "&" of their caption underlined but register no shortcut.
void dropMnemonicShortcut(QAbstractButton *button);

} // namespace anketer
