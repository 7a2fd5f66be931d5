/*
 * Presents an entry list's field as a read-only table, decoding its Windows-1251 cells whenever a
 * view asks. No rows are copied, so changes to the field must be framed by calls here: the
 * about-to call, the change, then the closing call; rowChanged simply follows its change. An
 * opening call without its closing one leaves attached views out of step with the field.
 */
#include "gui/list_model.h"

#include "model/field.h"
#include "store/text_codec.h"

namespace anketer {

namespace {

Qt::Alignment alignmentOf(ColumnAlignment alignment)
{
    return (alignment == ColumnAlignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

} // namespace

// The list is held by reference and must outlive the model. The free function needs its namespace,
// since the member columns would hide it.
EntryListModel::EntryListModel(const Field &list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list), m_columns(anketer::columns(list.index()))
{
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children; any other answer would
    // make a tree view look for rows beneath them.
    return parent.isValid() ? 0 : int(m_list.rowCount());
}

int EntryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(m_columns[std::size_t(index.column())].alignment));
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // A row from a file may carry fewer sub-items than the list has columns.
    const int row = index.row();
    const int column = index.column();
    // In a row of two cells, column 1 is read and column 2 comes out empty.
    const QString shown =
        column < m_list.cellCount(row) ? fromWindows1251(m_list.cell(row, column)) : QString();
    if (role == Qt::DisplayRole)
        return shown;
    // A screen reader reads a row cell by cell: each says its column, and an
    // empty one says so, so that "0", "Нет" and nothing are told apart.
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(m_columns[std::size_t(column)].caption),
                                        shown.isEmpty() ? QStringLiteral("пусто") : shown);
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get no header, where the base class would number them.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(m_columns[std::size_t(section)].caption);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(m_columns[std::size_t(section)].alignment));
    return {};
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void EntryListModel::rowsAboutToBeInserted(qsizetype first, qsizetype last)
{
    // Both ends count: one row added at 3 is passed as 3 and 3. The call must come while the field
    // still has its old rows.
    beginInsertRows({}, int(first), int(last));
}

void EntryListModel::rowsInserted()
{
    endInsertRows();
}

void EntryListModel::rowChanged(qsizetype row)
{
    // The field names just the row, so all its columns are reported as changed.
    Q_EMIT dataChanged(index(int(row), 0), index(int(row), columnCount() - 1));
}

void EntryListModel::rowAboutToBeRemoved(qsizetype row)
{
    beginRemoveRows({}, int(row), int(row));
}

void EntryListModel::rowRemoved()
{
    endRemoveRows();
}

void EntryListModel::rowsAboutToBeReset()
{
    beginResetModel();
}

void EntryListModel::rowsReset()
{
    endResetModel();
}

} // namespace anketer
