#include "gui/field_widgets.h"

#include "gui/caption_label.h"
#include "gui/window_metrics.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace anketer {

namespace {

// A labelled edit's label is 13 pixels high, 3 pixels from the box.
constexpr int LabelHeight = 13;
constexpr int LabelSpacing = 3;
// A group box's caption sits 8 pixels in, with a blank on either side.
constexpr int CaptionIndent = 6;
constexpr int CaptionPadding = 2;
constexpr int ComboItemHeight = 13;

} // namespace

LabeledEdit::LabeledEdit(const QString &caption, LabelPosition position, QWidget *parent)
    : QLineEdit(parent), m_label(new CaptionLabel(caption, parent)), m_position(position)
{
    placeLabel();
    // The caret is moved once while the box is made: a line edit that never
    // moved it tells a screen reader of caret and selection ahead of its
    // first focus, and the reader then passes the first Tab into it in
    // silence. Nothing is drawn differently: the empty box's caret stays at 0.
    home(false);
}

void LabeledEdit::placeLabel()
{
    const QSize text = m_label->textSize();
    const QSize size(text.width(), std::max(scaled(LabelHeight), text.height()));
    const QRect box = geometry();
    QPoint topLeft;
    if (m_position == LabelPosition::Above)
        topLeft = QPoint(box.left(), box.top() - scaled(LabelSpacing) - size.height());
    else
        topLeft = QPoint(box.left() - scaled(LabelSpacing) - size.width(),
                         box.top() + (box.height() - size.height()) / 2);
    m_label->setGeometry(QRect(topLeft, size));
}

void LabeledEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        m_label->setEnabled(isEnabled());
    else if (event->type() == QEvent::FontChange)
        placeLabel();
    QLineEdit::changeEvent(event);
}

void LabeledEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Qt selects on Tab, Shift+Tab and accelerators already; a page change,
    // Next, Back and the entry lists move the focus by the program. The
    // window or a popup giving the focus back is no entry: the text stays.
    if (event->reason() == Qt::OtherFocusReason)
        selectAll();
}

void LabeledEdit::moveEvent(QMoveEvent *event)
{
    placeLabel();
    QLineEdit::moveEvent(event);
}

void LabeledEdit::resizeEvent(QResizeEvent *event)
{
    placeLabel();
    QLineEdit::resizeEvent(event);
}

bool GroupBox::event(QEvent *event)
{
    // The window's accelerator dispatch focuses the group's first field.
    if (event->type() == QEvent::Shortcut)
        return true;
    return QGroupBox::event(event);
}

void GroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // An etched frame whose top edge runs through the middle of the caption.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    if (title().isEmpty())
        return;
    const QSize text = metrics.size(Qt::TextShowMnemonic, title());
    const QRect caption(scaled(CaptionIndent), 0, text.width() + 2 * scaled(CaptionPadding),
                        text.height());
    painter.fillRect(caption, palette().window());
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

QSize ComboItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), scaled(ComboItemHeight));
}

void DropDownList::showPopup()
{
    if (!std::exchange(m_itemsSized, true))
        setItemDelegate(new ComboItemDelegate(this));
    QComboBox::showPopup();
}

void DropDownList::hidePopup()
{
    QComboBox::hidePopup();
    // After the key or click that closed the list has chosen its item, which
    // it reads from the current one; opening the list makes the item chosen
    // current again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QItemSelectionModel *selection = view()->selectionModel();
            if (selection && !view()->isVisible())
                selection->clearCurrentIndex();
        },
        Qt::QueuedConnection);
}

int DropDownListStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void Bevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}

TitleStrip::TitleStrip(const QString &title, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(title);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
}

void fitCaption(QCheckBox *box)
{
    // Letters set closer, a quarter pixel at a time, up to a pixel.
    constexpr qreal Step = 0.25;
    constexpr qreal Closest = -1.0;
    QFont font = box->font();
    for (qreal spacing = -Step; box->sizeHint().width() > box->width() && spacing >= Closest;
         spacing -= Step) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        box->setFont(font);
    }
}

void dropMnemonicShortcut(QAbstractButton *button)
{
    button->setShortcut(QKeySequence());
}

} // namespace anketer
