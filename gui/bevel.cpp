/*
 * Draws a two-pixel groove across the widget's full width, a Dark palette line on row 0 and a
 * Light one on row 1, so its colours follow the palette and its height doesn't matter.
 */
#include "gui/bevel.h"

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

void Bevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}

} // namespace anketer
