/*
 * Presents a ReportListView to Qt's accessibility layer as a table whose children are the header
 * captions followed by the cells. ListViewInterface answers the table queries from the view and
 * its model, and makes a ListCellInterface for a position when that position is first asked for.
 * Cells hold only a row and a column, so modelChange() drops them and later queries make new ones.
 * Cells and the row change notice are registered with Qt and kept here as ids, through which they
 * are found and deleted. The free functions at the end reach the list's interface through Qt.
 */
#include "gui/list_view_accessible.h"

#include "gui/accessible_part.h"
#include "gui/list_view.h"

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>

#include <map>
#include <utility>

namespace anketer {

namespace {

// Zero for a null view, and also for a view that has not been given its model yet, so counts and
// range checks built on it need no null test of their own.
int rowsOf(const ReportListView *view)
{
    return view && view->model() ? view->model()->rowCount() : 0;
}

int columnsOf(const ReportListView *view)
{
    return view && view->model() ? view->model()->columnCount() : 0;
}

// A part of the list: a cell or a caption of the header row.
class ListPartInterface : public AccessiblePart {
public:
    explicit ListPartInterface(ReportListView *view) : AccessiblePart(view), m_view(view) {}

protected:
    // Becomes null by itself when the view is destroyed, which isValid() relies on if a part is
    // still held by then.
    QPointer<ReportListView> m_view;
};

// One cell of the list, or, in row -1, one caption of the header row.
class ListCellInterface final : public ListPartInterface, public QAccessibleTableCellInterface {
public:
    ListCellInterface(ReportListView *view, int row, int column)
        : ListPartInterface(view), m_row(row), m_column(column)
    {
    }

    // The numbers are checked against the model as it is now, so a cell past the last row after a
    // removal turns invalid. Row -1 passes the row test, so a caption is valid even in an empty
    // list.
    bool isValid() const override
    {
        return m_view && m_row < rowsOf(m_view) && m_column < columnsOf(m_view);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        if (isHeader())
            return m_view->model()->headerData(m_column, Qt::Horizontal).toString();
        // The text comes from the accessible role, not the display role; if the model gives none,
        // the name is empty.
        return index().data(Qt::AccessibleTextRole).toString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (isHeader()) {
            const QHeaderView *header = m_view->header();
            return QRect(header->mapToGlobal(QPoint(header->sectionViewportPosition(m_column), 0)),
                         QSize(header->sectionSize(m_column), header->height()));
        }
        // visualRect() answers in the viewport's coordinates, which start below the header, so the
        // viewport does the mapping and not the view.
        const QRect shown = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override
    {
        return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.readOnly = true;
        // Captions stop here: the rest goes through index(), which has no model index to give for
        // row -1.
        if (isHeader())
            return state;
        state.selectable = true;
        state.selected = isSelected();
        state.focusable = true;
        // Compared by row only, because the whole row is the unit of focus: with row 2 current,
        // each cell of row 2 reports itself focused.
        state.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        const QRect shown = m_view->visualRect(index());
        state.invisible = !shown.intersects(m_view->viewport()->rect());
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void * because this class has two bases, and the
        // table cell part lies at another address than the object. A caption gives null and so is
        // not taken for a data cell.
        if (type == QAccessible::TableCellInterface && !isHeader())
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_view->selectionModel() &&
               m_view->selectionModel()->isRowSelected(m_row, {});
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *list = parent();
        // The captions are the list's first children, so a column's number is also its caption's
        // child index.
        QAccessibleInterface *header = list ? list->child(m_column) : nullptr;
        return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    int row() const { return m_row; }
    int column() const { return m_column; }

private:
    bool isHeader() const { return m_row < 0; }
    QModelIndex index() const { return m_view->model()->index(m_row, m_column); }

    int m_row;
    int m_column;
};

// The list. Its children are the header row's captions, then the cells row
// by row, numbered as the tree view numbers them in its focus and selection
// events: (row + 1) * columns + column.
class ListViewInterface final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListViewInterface(ReportListView *view) : QAccessibleWidget(view, QAccessible::Table)
    {
    }
    // The ids of the cells and the notice are known only to this object, so they have to be
    // deleted here or they would stay registered after the list is gone.
    ~ListViewInterface() override
    {
        forgetCells();
        forgetNotice();
    }
    ListViewInterface(const ListViewInterface &) = delete;
    ListViewInterface &operator=(const ListViewInterface &) = delete;

    // Qt needs the table interface from here to deliver modelChange(), so without this branch the
    // cells would not be dropped when rows change.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    // The inverse of indexOfChild(). With 3 columns and 2 rows there are 9 children, and child 7
    // gives 7 / 3 - 1 = row 1 and 7 % 3 = column 1. With no columns childCount() is 0, so the
    // index is refused before the division.
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || index >= childCount() || columns == 0)
            return nullptr;
        return cell(index / columns - 1, index % columns);
    }
    // Row 1, column 1 of 3 columns gives (1 + 1) * 3 + 1 = 7. ListEntryReader computes the same
    // number for its focus events, so the two formulas must change together.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *cell = dynamic_cast<const ListCellInterface *>(child);
        if (!cell || !cell->isValid() || cell->parent() != this)
            return -1;
        return (cell->row() + 1) * columnCount() + cell->column();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint global(x, y);
        const QHeaderView *header = view()->header();
        const QPoint inHeader = header->mapFromGlobal(global);
        if (header->isVisible() && header->rect().contains(inHeader)) {
            const int column = header->logicalIndexAt(inHeader.x());
            // Right of the last column the header has no section and logicalIndexAt() gives -1.
            return column >= 0 ? cell(-1, column) : nullptr;
        }
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(global));
        return index.isValid() ? cell(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        // The view clears its current index while no row is selected, so a focused list can have
        // no focused child.
        if (!view()->hasFocus() || !current.isValid())
            return nullptr;
        return cell(current.row(), current.column());
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Row -1 is refused here: captions are reached through child() or a cell's
        // columnHeaderCells(). The check also matters because cell() makes an object for whatever
        // pair it is given.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return cell(row, column);
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const int row : selectedRows())
            for (int column = 0; column < columnCount(); ++column)
                cells.append(cell(row, column));
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return view()->model() ? view()->model()->headerData(column, Qt::Horizontal).toString()
                               : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return columnsOf(view()); }
    int rowCount() const override { return rowsOf(view()); }
    QList<int> selectedColumns() const override { return {}; }
    // Holds one row at most, as the view allows a single selection; the other selection counts
    // follow from it.
    QList<int> selectedRows() const override
    {
        const int row = view()->selectedRow();
        return row >= 0 ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    // The test for a negative row is needed because selectedRow() is -1 when nothing is selected,
    // which would otherwise match row -1.
    bool isRowSelected(int row) const override { return row >= 0 && view()->selectedRow() == row; }
    bool selectRow(int row) override
    {
        // The view takes a row out of range as a request to clear the selection, so such a row
        // must not reach it.
        if (row < 0 || row >= rowCount())
            return false;
        view()->selectRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override
    {
        // selectRow(-1) clears the whole selection, so it may run only if the given row is the
        // selected one.
        if (!isRowSelected(row))
            return false;
        view()->selectRow(-1);
        return true;
    }
    bool unselectColumn(int) override { return false; }

    // Shows a new notification with the last row change; the one before is
    // dropped, as the screen reader has had the time to read it.
    void announce()
    {
        const QString change = view()->lastRowChange();
        // The view calls this from the event queue; if the model was reset in the meantime the
        // text has been cleared and there is nothing to tell. An earlier notice then stays.
        if (change.isEmpty())
            return;
        forgetNotice();
        auto *notice = new WidgetNotice(view(), change);
        // Registering hands the notice to Qt's keeping, and the id is what forgetNotice() later
        // deletes it by.
        m_notice = QAccessible::registerAccessibleInterface(notice);
        QAccessibleEvent shown(notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    QAccessibleInterface *notice() const
    {
        return m_notice != 0 ? QAccessible::accessibleInterface(m_notice) : nullptr;
    }

    // Told by Qt of changes to the rows, before the event goes on to the
    // screen reader; the cells are made again as they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetCells(); }

private:
    ReportListView *view() const { return static_cast<ReportListView *>(widget()); }

    // Gives the same object for the same position until forgetCells() runs. It checks no range, so
    // callers pass only positions that exist, with row -1 for a caption.
    QAccessibleInterface *cell(int row, int column) const
    {
        const auto key = std::make_pair(row, column);
        if (const auto found = m_cells.find(key); found != m_cells.end())
            return QAccessible::accessibleInterface(found->second);
        auto *made = new ListCellInterface(view(), row, column);
        m_cells.emplace(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    void forgetNotice()
    {
        if (m_notice != 0)
            QAccessible::deleteAccessibleInterface(m_notice);
        m_notice = 0;
    }

    // Deletes the objects themselves, so a cell pointer obtained earlier must not be used
    // afterwards.
    void forgetCells()
    {
        for (const auto &[key, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Keyed by row and column, with row -1 for the captions; mutable because const queries such as
    // child() fill it.
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
    QAccessible::Id m_notice = 0; // the last row change's notification, if any
};

} // namespace

QAccessibleInterface *createListViewInterface(ReportListView *view)
{
    return new ListViewInterface(view);
}

void announceRowChange(ReportListView *view)
{
    // The query may create the interface if the list has none yet. The cast gives null if there is
    // still none or it is of another type, and the change then goes untold.
    if (auto *list = dynamic_cast<ListViewInterface *>(QAccessible::queryAccessibleInterface(view)))
        list->announce();
}

QAccessibleInterface *rowChangeNotice(ReportListView *view)
{
    const auto *list =
        dynamic_cast<ListViewInterface *>(QAccessible::queryAccessibleInterface(view));
    return list ? list->notice() : nullptr;
}

} // namespace anketer
