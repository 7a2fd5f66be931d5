#include "gui/labeled_edit.h"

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

#include <algorithm>
#include <utility>

namespace anketer {

namespace {

// A labelled edit's label is 13 pixels high, 3 pixels from the box.
constexpr int LabelHeight = 13;
constexpr int LabelSpacing = 3;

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

} // namespace anketer
