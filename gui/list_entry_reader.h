#pragma once
// A list or tree as a keyboard user enters it: entering it by Tab, Shift+Tab
// or its accelerator selects its current row (the first, if none), and a
// screen reader is told that row, not only that a table was entered. A
// navigation key that leaves the current row where it is (Down in a list of
// one row, Home on the first) tells the row again, so that no key is silent.

#include <QObject>
#include <QPointer>

class QAbstractItemView;

namespace anketer {

class ListEntryReader final : public QObject {
    Q_OBJECT
public:
    // Watches view, which owns the reader.
    explicit ListEntryReader(QAbstractItemView *view);

    // The row as a screen reader is told it: each cell with its column.
    static QString rowText(const QAbstractItemView *view, int row, const QModelIndex &parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void entered(bool byKeyboard);
    void tellCurrent();

    QPointer<QAbstractItemView> m_view;
    // The view as the events name it, compared only: while the view is being
    // destroyed it is no longer an item view, and its events still come.
    const QObject *m_watched;
};

} // namespace anketer
