#pragma once

#include <QStyledItemDelegate>

namespace anketer {

// The items of a drop-down list, 13 pixels high.
class ComboItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace anketer
