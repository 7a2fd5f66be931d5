/*
 * Merges the entries of the draft store and the version store into one list, and opens or deletes
 * what is chosen there. refresh() reads both stores into m_copies and adds one row per entry in
 * the same order, so a row's number is its index in m_copies; the buttons' states and the commands
 * rest on that. The work on the stores runs inside the guard, and after it the list is read anew,
 * unless an entry was opened, which closes the window.
 */
#include "gui/restore_window.h"

#include "gui/dialogs.h"
#include "gui/document_commands.h"
#include "gui/error_guard.h"
#include "gui/list_entry_reader.h"
#include "model/draft_keeper.h"
#include "model/version_store.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace anketer {

namespace {

const QString Caption = QStringLiteral("Восстановление анкеты");
constexpr int FileColumnRoom = 240; // the file column's width where the screen has room
constexpr int NameColumnRoom = 240; // the most the traveller's name takes
constexpr int ScreenEdgeRoom = 32;  // the window's frame, within the screen

} // namespace

RestoreWindow::RestoreWindow(QWidget &parent, DocumentCommands &documents, ErrorGuard &guard,
                             Dialogs &dialogs)
    : QDialog(&parent), m_documents(documents), m_guard(guard), m_dialogs(dialogs),
      m_list(new QTreeWidget(this)), m_open(new QPushButton(QStringLiteral("&Открыть"), this)),
      m_delete(new QPushButton(QStringLiteral("&Удалить"), this)),
      m_deleteAll(new QPushButton(QStringLiteral("Удалить &все"), this))
{
    setObjectName(QStringLiteral("fmRestore"));
    setWindowTitle(Caption);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        QStringLiteral("Черновики несохранённых анкет и прежние версии сохранённых файлов, "
                       "новые сверху:"),
        this);
    intro->setWordWrap(true);
    intro->setBuddy(m_list);
    layout->addWidget(intro);

    new ListEntryReader(m_list);
    m_list->setObjectName(QStringLiteral("tvCopies"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Время"), QStringLiteral("Анкета"),
                             QStringLiteral("Файл"), QStringLiteral("Что это")});
    // What a copy is, the only words that say why Открыть and Удалить are
    // off, and when it was kept are read whole; a long file name gives way,
    // cut in its middle (its tip holds it whole).
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Interactive, because refresh() sets this width itself; a column that stretches or follows
    // its contents would not keep it.
    m_list->header()->setSectionResizeMode(1, QHeaderView::Interactive);
    m_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setMinimumSize(640, 240);
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_open->setObjectName(QStringLiteral("btOpen"));
    m_delete->setObjectName(QStringLiteral("btDelete"));
    m_deleteAll->setObjectName(QStringLiteral("btDeleteAll"));
    m_open->setDefault(true);
    buttons->addButton(m_open, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_delete, QDialogButtonBox::DestructiveRole);
    buttons->addButton(m_deleteAll, QDialogButtonBox::DestructiveRole);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(QStringLiteral("&Закрыть"));
    close->setObjectName(QStringLiteral("btClose"));
    layout->addWidget(buttons);

    // The buttons do their work themselves: the box would close the window on any of them.
    disconnect(buttons, nullptr, this, nullptr);
    connect(m_open, &QPushButton::clicked, this, &RestoreWindow::openChosen);
    connect(m_delete, &QPushButton::clicked, this, &RestoreWindow::deleteChosen);
    connect(m_deleteAll, &QPushButton::clicked, this, &RestoreWindow::deleteAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemActivated, this, &RestoreWindow::openChosen);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &RestoreWindow::updateButtons);
    // Comes before the measuring below, which needs the rows in place and the name column's width
    // set.
    refresh();
    // Wide enough for every column and some of the file's, as far as the
    // screen it opens on allows.
    const QMargins margins = layout->contentsMargins();
    // With columns of 130, 200 and 300 pixels this gives 130 + 200 + 240 + 300 = 870, before the
    // frame, scroll bar and margins are added. A screen 800 wide would cut it to 800 - 32 = 768.
    const int wanted = contentWidth(0) + m_list->columnWidth(1) + FileColumnRoom + contentWidth(3) +
                       2 * m_list->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list) +
                       margins.left() + margins.right();
    if (const QScreen *screen = parent.screen(); screen && wanted > m_list->minimumWidth())
        resize(std::min(wanted, screen->availableGeometry().width() - ScreenEdgeRoom),
               sizeHint().height());
}

int RestoreWindow::contentWidth(int column) const
{
    // Measures by really resizing the column, so the new width stays unless the caller sets
    // another, as refresh() does for the name.
    m_list->resizeColumnToContents(column);
    return m_list->columnWidth(column);
}

// The order of the checks decides the text: a copy that cannot be read shows its problem whatever
// its kind, and the draft on screen is recognised before held is looked at, or a held one would be
// called another window's.
QString RestoreWindow::kindText(const StoredCopy &copy) const
{
    if (!copy.readable())
        return QStringLiteral("Не читается: %1").arg(copy.problem);
    // The time shown is when the version was set aside by a later save: its
    // content was saved before then.
    if (copy.kind == StoredCopy::Kind::Version)
        return QStringLiteral("Прежняя версия: сохранено раньше, до %1")
            .arg(copy.time.toString(u"HH:mm"_qs));
    // Reached by drafts only, since versions have returned above.
    if (copy.id == m_documents.drafts().draftId())
        return QStringLiteral("Несохранённый черновик (на экране)");
    if (copy.held)
        return QStringLiteral("Несохранённый черновик другого окна");
    return QStringLiteral("Несохранённый черновик");
}

void RestoreWindow::refresh()
{
    m_copies.clear();
    // Either store may be absent; the list then shows what the other one has.
    if (const DraftStore *drafts = m_documents.drafts().store())
        m_copies = drafts->list();
    if (const VersionStore *versions = m_documents.versions()) {
        std::vector<StoredCopy> kept = versions->list();
        m_copies.insert(m_copies.end(), std::make_move_iterator(kept.begin()),
                        std::make_move_iterator(kept.end()));
    }
    // Sorted after the merge, so that drafts and versions mix by time, and before the rows are
    // made, which take over this order.
    sortNewestFirst(m_copies);

    m_list->clear();
    for (const StoredCopy &copy : m_copies) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, copy.time.toString(u"dd.MM.yyyy HH:mm:ss"_qs));
        // Blank for an unreadable copy: "(без имени)" would claim that the questionnaire was read
        // and had no name.
        item->setText(1, !copy.readable()           ? QString()
                         : copy.traveller.isEmpty() ? QStringLiteral("(без имени)")
                                                    : copy.traveller);
        item->setText(2, copy.file.isEmpty() ? QStringLiteral("(файла нет)")
                                             : QDir::toNativeSeparators(copy.file));
        item->setText(3, kindText(copy));
        // A draft that belongs to no file shows the path of the copy itself in the tip.
        item->setToolTip(2, QDir::toNativeSeparators(copy.file.isEmpty() ? copy.path : copy.file));
    }
    // The traveller's name as wide as it needs, up to a limit.
    m_list->setColumnWidth(1, std::min(contentWidth(1), NameColumnRoom));
    if (!m_copies.empty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Needed for an empty list too: no row becomes current there, and the buttons still have to go
    // off.
    updateButtons();
}

int RestoreWindow::chosen() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void RestoreWindow::choose(int row)
{
    // For -1, which an empty list leads to, topLevelItem() gives null and no row is current.
    m_list->setCurrentItem(m_list->topLevelItem(row));
}

void RestoreWindow::updateButtons()
{
    const int row = chosen();
    const StoredCopy *copy = row < 0 ? nullptr : &m_copies[std::size_t(row)];
    m_open->setEnabled(copy && copy->readable() && !copy->held);
    // Unlike Open, Delete does not ask for a readable copy, so a damaged one can be removed.
    m_delete->setEnabled(copy && !copy->held);
    m_deleteAll->setEnabled(
        std::any_of(m_copies.begin(), m_copies.end(),
                    [this](const StoredCopy &each) { return deletable(each); }));
}

bool RestoreWindow::deletable(const StoredCopy &copy) const
{
    // The draft this window keeps on screen goes when it is saved or replaced.
    return !copy.held && !(copy.kind == StoredCopy::Kind::Draft && !copy.id.isEmpty() &&
                           copy.id == m_documents.drafts().draftId());
}

void RestoreWindow::openChosen()
{
    const int row = chosen();
    // Activating a row in the list comes here without the button, so the button's state is checked
    // as well.
    if (row < 0 || !m_open->isEnabled())
        return;
    // Copied, not referred to: refresh() empties m_copies, and a reference would dangle.
    const StoredCopy copy = m_copies[std::size_t(row)];
    bool opened = false;
    m_guard.run([&] {
        m_documents.restoreCopy(copy);
        // Skipped when restoreCopy() throws. The window then stays open with its list read anew,
        // so that another copy can be chosen.
        opened = true;
    });
    if (opened)
        accept();
    else
        refresh();
}

void RestoreWindow::deleteChosen()
{
    const int row = chosen();
    if (row < 0 || !m_delete->isEnabled())
        return;
    const StoredCopy copy = m_copies[std::size_t(row)];
    if (!m_dialogs.askYesNoAbout(
            QStringLiteral("Удалить выбранную копию анкеты? Вернуть её будет нельзя."), Caption,
            ListEntryReader::rowText(m_list, row, QModelIndex()), this))
        return;
    m_guard.run([&] {
        // Declared outside the if so that the lock lasts until removeCopy() has returned; inside,
        // it would be released before the removal. The claim comes after the question because
        // another window can take the draft while the question is open.
        std::unique_ptr<QLockFile> lock;
        bool held = false;
        if (copy.kind == StoredCopy::Kind::Draft && !copy.id.isEmpty() &&
            m_documents.drafts().store())
            lock = m_documents.drafts().store()->claim(copy.id, nullptr, &held);
        // A draft another window took meanwhile stays; one whose lock the
        // folder refuses (full) is nobody's.
        if (held)
            return;
        removeCopy(copy);
    });
    refresh();
    // Keeps the choice near the deleted row, where refresh() went to the top. Deleting row 1 of 5
    // chooses the entry that moved up into row 1; deleting the last, row 4, gives min(4, 3) = 3.
    choose(std::min(row, int(m_copies.size()) - 1));
}

void RestoreWindow::deleteAll()
{
    // On only while at least one listed copy is deletable.
    if (!m_deleteAll->isEnabled())
        return;
    if (!m_dialogs.askYesNo(QStringLiteral("Удалить все копии анкет из списка? Вернуть их будет "
                                           "нельзя."),
                            Caption, this))
        return;
    m_guard.run([&] {
        const DraftStore *drafts = m_documents.drafts().store();
        for (const StoredCopy &copy : m_copies) {
            // The question covers the whole list, but held drafts and the one on screen are passed
            // over.
            if (!deletable(copy))
                continue;
            // A draft another window took meanwhile stays; one whose lock the
            // folder refuses (full) is nobody's.
            std::unique_ptr<QLockFile> lock;
            // Lock and flag are new for each copy, so a lock is released at the end of its own
            // turn and one held draft does not stop the others.
            bool held = false;
            if (copy.kind == StoredCopy::Kind::Draft && !copy.id.isEmpty() && drafts)
                lock = drafts->claim(copy.id, nullptr, &held);
            if (held)
                continue;
            // An exception here ends the loop: what was removed stays removed, the later copies
            // remain.
            removeCopy(copy);
        }
    });
    // Runs after a failure as well, so the list shows what is really left.
    refresh();
}

} // namespace anketer
