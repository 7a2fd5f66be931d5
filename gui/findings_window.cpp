#include "gui/findings_window.h"

#include "gui/field_binding.h"
#include "gui/file_dialog.h"
#include "gui/finding_count.h"
#include "gui/focus_return.h"
#include "gui/list_entry_reader.h"
#include "gui/list_view.h"
#include "gui/page_control.h"
#include "model/catalogue.h"
#include "model/check_rules.h"
#include "model/component_name.h"
#include "model/family_folder.h"
#include "model/questionnaire.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace anketer {

namespace {

// What a finding's row keeps of it: where it leads and what would mend it.
enum Role {
    FieldRole = Qt::UserRole, // the component index; none on a check's own row
    RowRole,
    PageRole, // from 1; 0 off the pages
    ReplacementRole,
    FileRole, // a family's finding in another file: that file's name
};

constexpr int Gap = 8;                // between the two windows
constexpr int MinimumWidth = 360;     // narrower, the messages would not be read
constexpr int MinimumLabelWidth = 72; // the page's and the field's columns at their narrowest

void selectAllOf(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
    else if (auto *box = qobject_cast<QAbstractSpinBox *>(widget))
        box->selectAll();
}

// Selects a field's whole text once more when the focus reaches it: a date
// box that gets the focus with its window selects its day alone, and the
// main window becomes active only after it is asked to.
class SelectOnFocus final : public QObject {
public:
    explicit SelectOnFocus(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the widget's own handling of the event.
            QMetaObject::invokeMethod(
                watched, [widget = static_cast<QWidget *>(watched)] { selectAllOf(widget); },
                Qt::QueuedConnection);
            deleteLater();
        } else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) {
            deleteLater();
        }
        return false;
    }
};

// Lets a finding's row grow to the lines its field and message take at the
// width of their columns, so that no message is cut short; the row of a
// check itself, which spans the columns, keeps its one line.
class WrappingDelegate final : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeWidget *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!index.parent().isValid())
            return size;
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStyle *style = m_list->style();
        // The text's own margins, on both sides, as the style paints them.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, m_list) + 2;
        int width = m_list->columnWidth(index.column()) - 2 * margin;
        if (index.column() == 0)
            width -= m_list->indentation();
        if (width <= 0)
            return size;
        const QRect text =
            item.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, item.text);
        size.setHeight(std::max(size.height(), text.height() + 2 * margin));
        return size;
    }

private:
    QTreeWidget *m_list;
};

} // namespace

FindingsWindow::FindingsWindow(QWidget &window, Questionnaire &questionnaire, FieldWidgets &widgets,
                               std::function<void(int page)> showPage)
    : QWidget(&window, Qt::Window), m_window(window), m_questionnaire(questionnaire),
      m_widgets(widgets), m_showPage(std::move(showPage)), m_list(new QTreeWidget(this)),
      m_summary(new QLabel(this)), m_detail(new QLabel(this)),
      m_replace(new QPushButton(QStringLiteral("За&менить"), this)),
      m_withFamily(new QPushButton(QStringLiteral("Проверить вместе с &семьёй"), this))
{
    setObjectName(QStringLiteral("fmFindings"));
    setWindowTitle(QStringLiteral("Проверка анкеты"));

    new ListEntryReader(m_list);
    m_list->setObjectName(QStringLiteral("tvFindings"));
    m_list->setHeaderLabels(
        {QStringLiteral("Страница"), QStringLiteral("Поле"), QStringLiteral("Замечание")});
    m_list->setAllColumnsShowFocus(true);
    m_list->setIndentation(12);
    m_list->setWordWrap(true);
    m_list->setUniformRowHeights(false);
    m_list->header()->setStretchLastSection(true);
    m_list->setItemDelegate(new WrappingDelegate(m_list));
    m_list->setTextElideMode(Qt::ElideNone);
    // The rows wrap to the list's width: nothing lies to its right.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take their heights again when a column's width changes.
    connect(m_list->header(), &QHeaderView::sectionResized, m_list,
            [this] { m_list->doItemsLayout(); });
    m_summary->setObjectName(QStringLiteral("lbFindingsSummary"));
    m_summary->setWordWrap(true);
    // The current finding's whole message, which its row may cut short.
    m_detail->setObjectName(QStringLiteral("lbFindingDetail"));
    m_detail->setWordWrap(true);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detail->setMinimumHeight(2 * m_detail->fontMetrics().lineSpacing());
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *again = new QPushButton(QStringLiteral("&Проверить снова"), this);
    again->setObjectName(QStringLiteral("btnCheckAgain"));
    again->setToolTip(QStringLiteral("Проверить анкету снова (F7)"));
    m_replace->setObjectName(QStringLiteral("btnReplace"));
    m_replace->setToolTip(QStringLiteral("Заменить текст поля предложенным"));
    m_replace->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("&Закрыть"), this);
    close->setObjectName(QStringLiteral("btnCloseFindings"));

    // Tab goes as the eye does: the list, then the buttons from left to right.
    setTabOrder(m_list, again);
    setTabOrder(again, m_replace);
    setTabOrder(m_replace, m_withFamily);
    setTabOrder(m_withFamily, close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(again);
    buttons->addWidget(m_replace);
    buttons->addWidget(m_withFamily);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_detail);
    layout->addLayout(buttons);

    // F7 checks again here as in the main window.
    auto *rerun = new QAction(this);
    rerun->setShortcut(QKeySequence(Qt::Key_F7));
    addAction(rerun);
    connect(rerun, &QAction::triggered, this,
            [this] { m_widgets.guarded([this] { runCheck(); }); });
    connect(again, &QPushButton::clicked, this,
            [this] { m_widgets.guarded([this] { runCheck(); }); });
    connect(m_replace, &QPushButton::clicked, this,
            [this] { m_widgets.guarded([this] { replaceText(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    m_withFamily->setObjectName(QStringLiteral("btnCheckFamily"));
    m_withFamily->setToolTip(QStringLiteral("Сверить с анкетами семьи в той же папке"));
    m_withFamily->hide();
    connect(m_withFamily, &QPushButton::clicked, this,
            [this] { m_widgets.guarded([this] { runFamilyCheck(); }); });
    // Enter, and a double click, activate a row.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        m_widgets.guarded([this, item] { showFinding(item); });
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { updateReplaceButton(); });
    resize(640, 446);
}

void FindingsWindow::runCheck()
{
    const std::vector<Finding> findings = checkQuestionnaire(m_questionnaire);
    ++m_checks;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setExpanded(false);

    const qsizetype count = qsizetype(findings.size());
    auto *check = new QTreeWidgetItem;
    check->setText(0, QStringLiteral("Проверка %1, %2 — %3")
                          .arg(m_checks)
                          .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                               count ? findingCount(count) : QStringLiteral("замечаний нет")));
    for (const Finding &finding : findings) {
        auto *item = new QTreeWidgetItem(check);
        const int page = pageNumberOf(finding);
        const int field = finding.fields.front();
        // The page by its tab's caption, as the user finds it; its number in the tip.
        if (page > 0) {
            item->setText(0, captionOf(anketer::pageOf(field)));
            item->setToolTip(0, QStringLiteral("Страница %1").arg(page));
        }
        item->setText(1, fieldLabelOf(finding));
        item->setText(2, finding.message);
        item->setToolTip(2, finding.message);
        item->setData(0, FieldRole, field);
        item->setData(0, RowRole, qlonglong(finding.row));
        item->setData(0, PageRole, page);
        item->setData(0, ReplacementRole, finding.replacement);
    }
    m_list->insertTopLevelItem(0, check);
    check->setFirstColumnSpanned(true);
    check->setExpanded(true);
    // The page's caption whole, up to a third of the window; the field as
    // wide as it needs up to a fifth, where its words wrap; the message takes
    // the rest, so that it is read in lines of some length however narrow
    // the window.
    m_list->resizeColumnToContents(0);
    m_list->setColumnWidth(0, std::min(m_list->columnWidth(0), width() / 3));
    m_list->resizeColumnToContents(1);
    m_list->setColumnWidth(
        1, std::min(m_list->columnWidth(1), std::max(width() / 5, MinimumLabelWidth)));
    m_list->setCurrentItem(check->childCount() > 0 ? check->child(0) : check);
    m_list->scrollToTop();
    m_summary->setText(count ? QStringLiteral("Проверка нашла %1. Enter или двойной щелчок по "
                                              "замечанию открывает его поле.")
                                   .arg(findingCount(count))
                             : QStringLiteral("Замечаний нет."));
    // The list is called by the summary, which a screen reader says as the
    // focus enters the list's first finding: it tells a full check from an
    // empty one.
    m_list->setAccessibleName(m_summary->text());
    updateReplaceButton();
    updateFamilyButton();
}

void FindingsWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes it, as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindingsWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The main window is active again, its control with the focus as it was.
    if (event->isAccepted() && isActiveWindow())
        FocusReturn::giveBack(&m_window, m_window.focusWidget());
}

void FindingsWindow::showBeside()
{
    if (!m_placed) {
        // On the side of the main window with more room, narrowed to fit it
        // when that side is narrow; the frame of this window is not known
        // before it is shown, so the main window's is taken for it.
        const QRect main = m_window.frameGeometry();
        const int frame = main.width() - m_window.width();
        const QRect area = m_window.screen()->availableGeometry();
        const int right = area.right() - main.right() - Gap - frame;
        const int left = main.left() - area.left() - Gap - frame;
        const int room = std::max(left, right);
        if (room < width())
            resize(std::max(room, MinimumWidth), height());
        const int beside =
            right >= left ? main.right() + 1 + Gap : main.left() - Gap - frame - width();
        // Where neither side has room, it overlaps the main window rather
        // than leave the screen.
        const int x = std::max(area.left(), std::min(beside, area.right() + 1 - frame - width()));
        move(x, main.top());
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    m_list->setFocus(Qt::OtherFocusReason);
}

void FindingsWindow::showFinding(const QTreeWidgetItem *item)
{
    if (!item || !item->data(0, FieldRole).isValid())
        return;
    // Another file is not opened over the questionnaire on screen.
    if (const QString file = item->data(0, FileRole).toString(); !file.isEmpty()) {
        m_detail->setText(
            QStringLiteral("Это поле в файле «%1». Чтобы исправить его, откройте этот файл: "
                           "Файл → Открыть.")
                .arg(file));
        return;
    }
    const int index = item->data(0, FieldRole).toInt();
    const qsizetype row = qsizetype(item->data(0, RowRole).toLongLong());
    const int page = item->data(0, PageRole).toInt();
    m_showPage(page - 1);
    QWidget *widget = m_widgets.widgetOf(m_questionnaire.component(index));
    if (!widget)
        return;
    m_window.raise();
    m_window.activateWindow();
    if (auto *list = qobject_cast<ReportListView *>(widget); list && row >= 0) {
        list->selectRow(int(row));
        list->scrollTo(list->currentIndex());
    }
    widget->setFocus(Qt::OtherFocusReason);
    selectAllOf(widget);
    if (QApplication::focusWidget() != widget)
        new SelectOnFocus(widget);
}

void FindingsWindow::replaceText()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    const QString replacement = item->data(0, ReplacementRole).toString();
    if (replacement.isEmpty())
        return;
    showFinding(item);
    auto *edit = qobject_cast<QLineEdit *>(
        m_widgets.widgetOf(m_questionnaire.component(item->data(0, FieldRole).toInt())));
    if (!edit || !edit->isEnabled())
        return;
    // As typing over the selected text: one step of the box's undo, and the
    // edit reaches the questionnaire as every typed edit does.
    edit->selectAll();
    edit->insert(replacement);
    item->setData(0, ReplacementRole, QString());
    item->setText(2, item->text(2) + QStringLiteral(" (заменено)"));
    updateReplaceButton();
}

void FindingsWindow::updateReplaceButton()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    m_replace->setEnabled(item && !item->data(0, ReplacementRole).toString().isEmpty());
    m_detail->setText(item && item->parent() ? item->text(2) : QString());
}

namespace {

// The current questionnaire's file: the save dialog's file name.
QString currentFileOf(const QWidget &window)
{
    const auto *dialog = window.findChild<const FileDialog *>(
        QString::fromLatin1("SaveDialog1"_component));
    return dialog ? dialog->fileName() : QString();
}

} // namespace

void FindingsWindow::updateFamilyButton()
{
    m_withFamily->setVisible(!FamilyFolder(m_questionnaire, currentFileOf(m_window)).empty());
}

void FindingsWindow::runFamilyCheck()
{
    const FamilyFolder family(m_questionnaire, currentFileOf(m_window));
    const std::vector<FamilyFinding> findings = family.check();
    ++m_checks;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setExpanded(false);
    const qsizetype count = qsizetype(findings.size());
    QStringList files;
    for (const FamilyMember &member : family.members().subspan(1))
        files.append(member.file);
    auto *check = new QTreeWidgetItem;
    check->setText(0, QStringLiteral("Проверка %1 вместе с семьёй (%2), %3: %4")
                          .arg(m_checks)
                          .arg(files.join(QStringLiteral(", ")),
                               QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                               count ? findingCount(count) : QStringLiteral("замечаний нет")));
    for (const FamilyFinding &finding : findings) {
        // Each finding lies in two files; on screen, in this one where it can.
        const FamilySide &side = finding.second.member == 0 ? finding.second : finding.first;
        const bool here = side.member == 0;
        const QString file = family.members()[size_t(side.member)].file;
        const int page = pageNumberOf(side);
        auto *item = new QTreeWidgetItem(check);
        item->setText(0, page > 0 ? file + QStringLiteral(", ") + captionOf(anketer::pageOf(side.field))
                                  : file);
        item->setToolTip(0, family.path(side.member));
        item->setText(1, side.whose.isEmpty() ? fieldLabelOf(side)
                                              : fieldLabelOf(side) + u' ' + side.whose);
        const QString message =
            finding.message + QStringLiteral(": ") + findingText(finding, family.members());
        item->setText(2, message);
        item->setToolTip(2, message);
        item->setData(0, FieldRole, side.field);
        item->setData(0, RowRole, qlonglong(side.row));
        item->setData(0, PageRole, page);
        if (!here)
            item->setData(0, FileRole, file);
    }
    m_list->insertTopLevelItem(0, check);
    check->setFirstColumnSpanned(true);
    check->setExpanded(true);
    m_list->setCurrentItem(check->childCount() > 0 ? check->child(0) : check);
    m_list->scrollToTop();
    m_summary->setText(count ? QStringLiteral("Сверка с анкетами семьи нашла %1.")
                                   .arg(findingCount(count))
                             : QStringLiteral("Анкеты семьи согласуются."));
    updateReplaceButton();
}

} // namespace anketer
