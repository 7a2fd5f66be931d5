/*
 * Keeps the width Qt works out for an item but replaces the height with one scaled constant, so an
 * item's font or icon can't make its row taller.
 */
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

namespace {

// In unscaled pixels; sizeHint() passes it through scaled().
constexpr int ComboItemHeight = 13;

} // namespace

QSize ComboItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), scaled(ComboItemHeight));
}

} // namespace anketer
