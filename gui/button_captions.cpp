/*
 * Adjusts existing controls in place: one function tightens a check box's font against its current
 * width, the other clears a button's key sequence.
 */
#include "gui/button_captions.h"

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

void fitCaption(QCheckBox *box)
{
    // Letters set closer, a quarter pixel at a time, up to a pixel.
    constexpr qreal Step = 0.25;
    constexpr qreal Closest = -1.0;
    QFont font = box->font();
    // The hint is measured again after each change, so at most four steps run, -0.25 to -1.0; a
    // longer caption stays at -1.0.
    for (qreal spacing = -Step; box->sizeHint().width() > box->width() && spacing >= Closest;
         spacing -= Step) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        box->setFont(font);
    }
}

void dropMnemonicShortcut(QAbstractButton *button)
{
    // Setting the text again would recreate the shortcut from its "&".
    button->setShortcut(QKeySequence());
}

} // namespace anketer
