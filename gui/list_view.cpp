#include "gui/list_view.h"

#include "gui/list_entry_reader.h"
#include "gui/list_model.h"
#include "gui/list_view_accessible.h"
#include "gui/window_metrics.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace anketer {

ReportListView::ReportListView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // The selected row keeps its highlight when the list loses the focus.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    new ListEntryReader(this);
}

void ReportListView::setEntryModel(EntryListModel *model)
{
    m_model = model;
    setModel(model);
    const auto columns = model->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        header()->resizeSection(int(i), scaled(columns[i].width));
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this] { noteRowChange(QStringLiteral("Строка добавлена"), true); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this] { noteRowChange(QStringLiteral("Строка изменена"), false); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this] { noteRowChange(QStringLiteral("Строка удалена"), true); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_rowChange.clear(); });
    // No row is framed while none is selected: a framed row looks picked,
    // yet Edit and Delete act only on a selected one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReportListView::frameOnlySelection);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ReportListView::frameOnlySelection);
    connect(model, &QAbstractItemModel::modelReset, this, &ReportListView::frameOnlySelection);
}

void ReportListView::frameOnlySelection()
{
    if (selectionModel() && !selectionModel()->hasSelection() && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// The latest change replaces the sentence, except that a plain change never replaces a pending
// addition or removal. When a third row is inserted and then filled in, the first signal stores
// "Строка добавлена, строк: 3" and the second returns early.
void ReportListView::noteRowChange(const QString &change, bool rowsCounted)
{
    // A row added is filled in at once; that is still news of a row added.
    if (m_tellPending && m_changeCounted && !rowsCounted)
        return;
    m_rowChange = QStringLiteral("%1, строк: %2").arg(change).arg(m_model->rowCount());
    m_changeCounted = rowsCounted;
    if (m_tellPending)
        return;
    m_tellPending = true;
    // Told once the command is done, when the focus has settled where the
    // command leaves it (the first editor, the Delete button, the list): by a
    // notification, which a screen reader speaks wherever the focus is.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that a change made during the announcement can queue another.
            m_tellPending = false;
            announceRowChange(this);
        },
        Qt::QueuedConnection);
}

int ReportListView::selectedRow() const
{
    // There is no selection model until a model is set; that counts as nothing selected, -1.
    const QModelIndexList rows =
        selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ReportListView::selectRow(int row)
{
    // Selecting the row already selected does nothing, so no selection signals go out. With
    // nothing selected, -1 also ends here.
    if (!selectionModel() || row == selectedRow())
        return;
    // A row outside the list, such as -1, clears the selection.
    if (row < 0 || !m_model || row >= m_model->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    // The current index moves along with the selection, so the arrow keys continue from this row.
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void ReportListView::mousePressEvent(QMouseEvent *event)
{
    // A press on blank space, such as below the last row, deselects.
    if (!indexAt(event->position().toPoint()).isValid() && selectionModel())
        selectionModel()->clearSelection();
    QTreeView::mousePressEvent(event);
}

void ReportListView::keyPressEvent(QKeyEvent *event)
{
    // Sent before the tree view acts, so a directly connected receiver still finds the selection
    // as it was before the key moved it.
    Q_EMIT keyDown(event->key(), event->modifiers());
    QTreeView::keyPressEvent(event);
}

} // namespace anketer
