#include "gui/drop_down_list.h"

#include "gui/combo_item_delegate.h"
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

} // namespace anketer
