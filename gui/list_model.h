#pragma once
// An entry list's rows as a Qt item model: column 0 shows a row's caption,
// column n its n-th sub-item, with the list's column captions and alignments.
// The model reads the rows straight from the list's field; the window tells
// it of every change to them.

#include "model/catalogue.h"

#include <QAbstractTableModel>

#include <span>

namespace anketer {

class Field;

class EntryListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    EntryListModel(const Field &list, QObject *parent = nullptr);

    // The list's columns, in order, with their captions, widths and alignments.
    std::span<const ListColumn> columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // What the list's field reports, passed on as the model's own signals.
    void rowsAboutToBeInserted(qsizetype first, qsizetype last);
    void rowsInserted();
    void rowChanged(qsizetype row);
    void rowAboutToBeRemoved(qsizetype row);
    void rowRemoved();
    void rowsAboutToBeReset();
    void rowsReset();

private:
    const Field &m_list;
    std::span<const ListColumn> m_columns;
};

} // namespace anketer
