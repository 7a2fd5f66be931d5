#include "gui/restore_window.h"

#include "gui/dialogs.h"
#include "gui/document_commands.h"
#include "gui/error_guard.h"
#include "model/draft_keeper.h"
#include "model/version_store.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace anketer {

namespace {

const QString Caption = QStringLiteral("Восстановление анкеты");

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

    m_list->setObjectName(QStringLiteral("tvCopies"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Время"), QStringLiteral("Анкета"),
                             QStringLiteral("Файл"), QStringLiteral("Что это")});
    m_list->header()->setStretchLastSection(true);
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
    refresh();
}

QString RestoreWindow::kindText(const StoredCopy &copy) const
{
    if (!copy.readable())
        return QStringLiteral("Не читается: %1").arg(copy.problem);
    if (copy.kind == StoredCopy::Kind::Version)
        return QStringLiteral("Прежняя версия");
    if (copy.id == m_documents.drafts().draftId())
        return QStringLiteral("Несохранённый черновик (на экране)");
    if (copy.held)
        return QStringLiteral("Несохранённый черновик другого окна");
    return QStringLiteral("Несохранённый черновик");
}

void RestoreWindow::refresh()
{
    m_copies.clear();
    if (const DraftStore *drafts = m_documents.drafts().store())
        m_copies = drafts->list();
    if (const VersionStore *versions = m_documents.versions()) {
        std::vector<StoredCopy> kept = versions->list();
        m_copies.insert(m_copies.end(), std::make_move_iterator(kept.begin()),
                        std::make_move_iterator(kept.end()));
    }
    sortNewestFirst(m_copies);

    m_list->clear();
    for (const StoredCopy &copy : m_copies) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, copy.time.toString(u"dd.MM.yyyy HH:mm:ss"_qs));
        item->setText(1, !copy.readable()           ? QString()
                         : copy.traveller.isEmpty() ? QStringLiteral("(без имени)")
                                                    : copy.traveller);
        item->setText(2, copy.file.isEmpty() ? QStringLiteral("(файла нет)")
                                             : QDir::toNativeSeparators(copy.file));
        item->setText(3, kindText(copy));
        item->setToolTip(2, QDir::toNativeSeparators(copy.path));
    }
    for (int column = 0; column < 3; ++column)
        m_list->resizeColumnToContents(column);
    if (!m_copies.empty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();
}

int RestoreWindow::chosen() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void RestoreWindow::choose(int row)
{
    m_list->setCurrentItem(m_list->topLevelItem(row));
}

void RestoreWindow::updateButtons()
{
    const int row = chosen();
    const StoredCopy *copy = row < 0 ? nullptr : &m_copies[std::size_t(row)];
    m_open->setEnabled(copy && copy->readable() && !copy->held);
    m_delete->setEnabled(copy && !copy->held);
    m_deleteAll->setEnabled(std::any_of(m_copies.begin(), m_copies.end(),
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
    if (row < 0 || !m_open->isEnabled())
        return;
    const StoredCopy copy = m_copies[std::size_t(row)];
    bool opened = false;
    m_guard.run([&] {
        m_documents.restoreCopy(copy);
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
    if (!m_dialogs.askYesNo(
            QStringLiteral("Удалить выбранную копию анкеты? Вернуть её будет нельзя."), Caption,
            this))
        return;
    m_guard.run([&] {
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
    choose(std::min(row, int(m_copies.size()) - 1));
}

void RestoreWindow::deleteAll()
{
    if (!m_deleteAll->isEnabled())
        return;
    if (!m_dialogs.askYesNo(QStringLiteral("Удалить все копии анкет из списка? Вернуть их будет "
                                           "нельзя."),
                            Caption, this))
        return;
    m_guard.run([&] {
        const DraftStore *drafts = m_documents.drafts().store();
        for (const StoredCopy &copy : m_copies) {
            if (!deletable(copy))
                continue;
            // A draft another window took meanwhile stays; one whose lock the
            // folder refuses (full) is nobody's.
            std::unique_ptr<QLockFile> lock;
            bool held = false;
            if (copy.kind == StoredCopy::Kind::Draft && !copy.id.isEmpty() && drafts)
                lock = drafts->claim(copy.id, nullptr, &held);
            if (held)
                continue;
            removeCopy(copy);
        }
    });
    refresh();
}

} // namespace anketer
