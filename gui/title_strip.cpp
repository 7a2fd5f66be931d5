/*
 * Sets up a label as a page heading that never takes the focus; its bold font is set later by the
 * widget factory.
 */
#include "gui/title_strip.h"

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

TitleStrip::TitleStrip(const QString &title, QWidget *parent) : QLabel(parent)
{
    // Without this a title that looks like markup would be drawn as rich text.
    setTextFormat(Qt::PlainText);
    setText(title);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace anketer
