#pragma once
// A report-style list: column headers that do not react to clicks, whole-row
// single selection that stays highlighted without the focus, no editing in
// place. A click on the empty area below the rows clears the selection; no
// row is framed as current while none is selected. Entering the list from
// the keyboard selects a row (gui/list_entry_reader.h).
// A screen reader is told of each row added, changed or removed.

#include <QTreeView>

namespace anketer {

class EntryListModel;

class ReportListView final : public QTreeView {
    Q_OBJECT
public:
    explicit ReportListView(QWidget *parent = nullptr);

    // Takes the model and sets the columns' widths from the list's layout.
    void setEntryModel(EntryListModel *model);
    EntryListModel *entryModel() const { return m_model; }

    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row); // -1 clears the selection

    // The last change to the rows, with the number of rows after it, as a
    // screen reader is told it ("Строка добавлена, строк: 2"); empty after
    // the list was filled from a file or emptied.
    QString lastRowChange() const { return m_rowChange; }

Q_SIGNALS:
    // A key went down while the list has the focus, before the list handles it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void frameOnlySelection();
    void noteRowChange(const QString &change, bool rowsCounted);

    EntryListModel *m_model = nullptr;
    QString m_rowChange;
    bool m_changeCounted = false; // the last change added or removed rows
    bool m_tellPending = false;   // its event is not sent yet
};

} // namespace anketer
