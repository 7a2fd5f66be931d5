#pragma once
// The window of File → "&Восстановить...": the drafts of unsaved
// questionnaires and the earlier versions of saved files, newest first, each
// with its time, its traveller, the file it belongs to and what it is. Open
// puts the chosen one on screen as Open puts a file (all or nothing); Delete
// removes it after a question, "Удалить все" everything listed after one
// question (but the drafts that a window keeps). Files that cannot be read
// are listed as such.

#include "model/stored_copy.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace anketer {

class Dialogs;
class DocumentCommands;
class ErrorGuard;

class RestoreWindow final : public QDialog {
    Q_OBJECT
public:
    // Over parent; documents holds the drafts and versions and puts one back;
    // the buttons' commands run inside guard.
    RestoreWindow(QWidget &parent, DocumentCommands &documents, ErrorGuard &guard,
                  Dialogs &dialogs);

    // What the list shows, in its order.
    const std::vector<StoredCopy> &copies() const { return m_copies; }
    // Reads the folders anew.
    void refresh();
    // The list's row chosen, -1 for none.
    int chosen() const;
    void choose(int row);
    // What the buttons do.
    void openChosen();
    void deleteChosen();
    void deleteAll();

private:
    void updateButtons();
    // Neither a draft another window keeps nor the one on screen.
    bool deletable(const StoredCopy &copy) const;
    // The width of a column's widest text, its header's included.
    int contentWidth(int column) const;
    QString kindText(const StoredCopy &copy) const;

    DocumentCommands &m_documents;
    ErrorGuard &m_guard;
    Dialogs &m_dialogs;
    std::vector<StoredCopy> m_copies;
    QTreeWidget *m_list;
    QPushButton *m_open;
    QPushButton *m_delete;
    QPushButton *m_deleteAll;
};

} // namespace anketer
