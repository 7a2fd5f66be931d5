/*
 * Changes one answer of the wrapped style, the combo box popup hint, and passes every other
 * question on to it.
 */
#include "gui/drop_down_list_style.h"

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

int DropDownListStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    // Zero makes QComboBox open its list at the edge of the box; nonzero would lay the current
    // item over it.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace anketer
