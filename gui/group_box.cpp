#include "gui/group_box.h"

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

// A group box's caption sits 8 pixels in, with a blank on either side.
constexpr int CaptionIndent = 6;
constexpr int CaptionPadding = 2;

} // namespace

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

} // namespace anketer
