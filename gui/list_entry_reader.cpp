#include "gui/list_entry_reader.h"

#include "gui/announcement.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QTreeView>

namespace anketer {

namespace {

// The keys that move through the rows, and Space, which selects the current one.
bool movesThroughRows(const QKeyEvent &key)
{
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

// The number of the current cell among the view's accessible children, as
// Qt numbers them in its focus events: the header row first, then the rows
// as shown, column by column.
int accessibleChildOf(const QAbstractItemView &view, const QModelIndex &cell)
{
    const int columns = view.model()->columnCount(cell.parent());
    int shownRow = 0;
    if (const auto *tree = qobject_cast<const QTreeView *>(&view)) {
        for (QModelIndex row = view.model()->index(0, 0); row.isValid() && row.row() >= 0;
             row = tree->indexBelow(row)) {
            if (row == cell.siblingAtColumn(0))
                break;
            ++shownRow;
        }
    } else {
        shownRow = cell.row();
    }
    return (shownRow + 1) * columns + cell.column();
}

} // namespace

ListEntryReader::ListEntryReader(QAbstractItemView *view)
    : QObject(view), m_view(view), m_watched(view)
{
    view->installEventFilter(this);
}

QString ListEntryReader::rowText(const QAbstractItemView *view, int row, const QModelIndex &parent)
{
    const QAbstractItemModel *model = view->model();
    QStringList cells;
    for (int column = 0; column < model->columnCount(parent); ++column) {
        const QModelIndex cell = model->index(row, column, parent);
        QString text = cell.data(Qt::AccessibleTextRole).toString();
        if (text.isEmpty()) {
            const QString shown = cell.data(Qt::DisplayRole).toString();
            if (shown.isEmpty())
                continue;
            const QString header = model->headerData(column, Qt::Horizontal).toString();
            text = header.isEmpty() ? shown : header + QStringLiteral(": ") + shown;
        }
        cells.append(text);
    }
    return cells.join(QStringLiteral(", "));
}

bool ListEntryReader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched)
        return false;
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A click picks its own row, and Qt tells it.
        if (reason != Qt::MouseFocusReason)
            entered(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                    reason == Qt::ShortcutFocusReason);
    } else if (event->type() == QEvent::KeyPress &&
               movesThroughRows(*static_cast<QKeyEvent *>(event))) {
        // After the view has handled the key: the row it leaves current.
        QMetaObject::invokeMethod(
            this,
            [this, before = QPersistentModelIndex(m_view->currentIndex())] {
                if (!m_view || !m_view->hasFocus())
                    return;
                const QModelIndex current = m_view->currentIndex();
                if (current.isValid() && current == before)
                    announce(m_view, rowText(m_view, current.row(), current.parent()));
            },
            Qt::QueuedConnection);
    }
    return false;
}

void ListEntryReader::entered(bool byKeyboard)
{
    QAbstractItemModel *model = m_view->model();
    QItemSelectionModel *selection = m_view->selectionModel();
    if (!model || !selection || model->rowCount() == 0)
        return;
    if (byKeyboard && !selection->hasSelection()) {
        QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            current = model->index(0, 0);
        selection->setCurrentIndex(current,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Once the focus has come: the screen reader first hears of the list,
    // then of its current row.
    QMetaObject::invokeMethod(this, &ListEntryReader::tellCurrent, Qt::QueuedConnection);
}

void ListEntryReader::tellCurrent()
{
    if (!m_view || !m_view->hasFocus())
        return;
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    QAccessibleEvent event(m_view.data(), QAccessible::Focus);
    event.setChild(accessibleChildOf(*m_view, current));
    QAccessible::updateAccessibility(&event);
}

} // namespace anketer
