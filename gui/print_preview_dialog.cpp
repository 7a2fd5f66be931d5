#include "gui/print_preview_dialog.h"

#include "export/paginator.h"
#include "gui/announcement.h"
#include "gui/print_command.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

namespace anketer {

// The pages one under another at the width of the view. A page is painted
// when it comes into view and kept while it is one of the last few shown.
// Only the pages shown are laid out at once; the rest of the copy is laid out
// in idle time once the first pages are on the screen, a few milliseconds at
// a time, the view growing as it goes, and the pages painted before the
// count was known are painted again with it.
class PreviewPages final : public QAbstractScrollArea {
public:
    static constexpr int Gap = 12;  // around the pages, in pixels
    static constexpr int Kept = 12; // pages kept painted
    static constexpr int StepsPerIdle =
        16;                          // blocks or list rows laid out between looks at the clock
    static constexpr int IdleMs = 8; // laid out at most at a time, about
    std::function<void(std::exception_ptr)> failed;
    std::function<void()> countChanged; // the count became known, or a new copy began

    explicit PreviewPages(QWidget *parent) : QAbstractScrollArea(parent)
    {
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        verticalScrollBar()->setSingleStep(40);
        m_idle.setInterval(0);
        connect(&m_idle, &QTimer::timeout, this, [this] { layOutMore(); });
    }

    // The pages of paper (in Paginator units) whose printable area starts at
    // origin; the pages shown are laid out anew.
    void setPages(std::unique_ptr<Paginator> pages, QSizeF paper, QPointF origin)
    {
        m_pages = std::move(pages);
        m_paper = paper;
        m_origin = origin;
        m_painted.clear();
        m_images.clear();
        m_idle.stop();
        m_settled = false;
        m_arranged = 0;
        m_pages->hasPage(0);
        settle();
        m_layOutAfterPaint = !m_pages->counted();
        viewport()->update();
    }

    // Whether the copy's page count is known.
    bool counted() const { return m_pages && m_pages->counted(); }
    // The copy as laid out so far; null before the first.
    const Paginator *pages() const { return m_pages.get(); }
    // The page count, the whole copy laid out for it.
    int pageCount()
    {
        if (!m_pages)
            return 0;
        const int count = m_pages->pageCount();
        settle();
        return count;
    }
    // The page at the top of the view, from 0.
    int shownPage() const
    {
        const int stride = pageSize().height() + Gap;
        return std::clamp((verticalScrollBar()->value() + stride / 2) / stride, 0,
                          std::max(0, shown() - 1));
    }
    bool painted(int page) const
    {
        return page >= 0 && std::size_t(page) < m_painted.size() && m_painted[std::size_t(page)];
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        const int width = pageSize().width();
        if (!m_images.empty() && m_images.begin()->second.width() != width)
            m_images.clear();
        arrange();
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_pages)
            return;
        QPainter painter(viewport());
        const QSize size = pageSize();
        const int stride = size.height() + Gap;
        const int top = verticalScrollBar()->value();
        const int first = std::max(0, (top - Gap) / stride);
        for (int page = first; page < shown(); ++page) {
            const int y = Gap + page * stride - top;
            if (y >= viewport()->height())
                break;
            const QImage *image = pageImage(page, size);
            if (image == nullptr)
                return;
            painter.drawImage(QPoint(Gap, y), *image);
        }
        // The rest of the copy waits until the first pages are seen.
        if (m_layOutAfterPaint) {
            m_layOutAfterPaint = false;
            m_idle.start();
        }
    }

private:
    QSize pageSize() const
    {
        const int width = std::max(viewport()->width() - 2 * Gap, 50);
        if (m_paper.isEmpty())
            return {width, width};
        return {width, int(std::lround(width * m_paper.height() / m_paper.width()))};
    }

    void arrange()
    {
        const QSize size = pageSize();
        const int total = Gap + shown() * (size.height() + Gap);
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    }

    // The page painted at size, from the kept ones or anew.
    const QImage *pageImage(int page, QSize size)
    {
        const auto kept = m_images.find(page);
        if (kept != m_images.end() && kept->second.size() == size)
            return &kept->second;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        try {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
            const qreal scale = size.width() / m_paper.width();
            painter.scale(scale, scale);
            painter.translate(m_origin);
            m_pages->paint(painter, page);
        } catch (...) {
            if (failed)
                failed(std::current_exception());
            return nullptr;
        }
        if (m_painted.size() <= std::size_t(page))
            m_painted.resize(std::size_t(page) + 1, false);
        m_painted[std::size_t(page)] = true;
        // The pages furthest from this one make room for it.
        while (m_images.size() >= std::size_t(Kept)) {
            const auto front = m_images.begin();
            const auto back = std::prev(m_images.end());
            m_images.erase(page - front->first > back->first - page ? front : back);
        }
        return &(m_images[page] = std::move(image));
    }

    // The pages laid out so far.
    int shown() const { return m_pages ? m_pages->pagesLaidOut() : 0; }

    void layOutMore()
    {
        try {
            QElapsedTimer clock;
            clock.start();
            while (!m_pages->layOutMore(StepsPerIdle) && clock.elapsed() < IdleMs) {
            }
        } catch (...) {
            m_idle.stop();
            if (failed)
                failed(std::current_exception());
            return;
        }
        settle();
    }

    // Follows the layout: the view's length, and once the count is known the
    // pages painted without it painted again.
    void settle()
    {
        const bool done = m_pages->counted();
        if (done && (m_idle.isActive() || !m_settled)) {
            m_idle.stop();
            m_images.clear();
            viewport()->update();
        }
        const bool changed = done != m_settled || m_arranged == 0;
        m_settled = done;
        if (shown() != m_arranged) {
            m_arranged = shown();
            arrange();
            viewport()->update();
        }
        if (changed && countChanged)
            countChanged();
    }

    std::unique_ptr<Paginator> m_pages;
    QTimer m_idle;
    bool m_layOutAfterPaint = false;
    bool m_settled = false;
    int m_arranged = 0;
    QSizeF m_paper;
    QPointF m_origin;
    std::vector<bool> m_painted;
    std::map<int, QImage> m_images;
};

namespace {

// The preview's size: a page's width and most of its height, within the
// screen it opens on, the window frame's room left.
QSize fittedSize(const QWidget *parent)
{
    constexpr QSize Wanted(760, 900);
    // The frame is not known before the window shows: a title bar's and
    // borders' room, as most window managers draw them.
    constexpr QSize FrameRoom(16, 48);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return Wanted;
    return Wanted.boundedTo(screen->availableGeometry().size() - FrameRoom);
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(PrintJob &job, QPrinter &printer, QWidget *parent)
    : QDialog(parent), m_job(job), m_printer(printer), m_pages(new PreviewPages(this)),
      m_latin(new QCheckBox(QStringLiteral("Строки &латиницей"), this)), m_count(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Печать анкеты"));
    choosePrinter = [](QPrinter &target, QWidget *owner) {
        QPrintDialog dialog(&target, owner);
        return dialog.exec() == QDialog::Accepted;
    };
    setUpPage = [](QPrinter &target, QWidget *owner) {
        QPageSetupDialog dialog(&target, owner);
        return dialog.exec() == QDialog::Accepted;
    };

    auto *printButton = new QPushButton(QStringLiteral("&Печать..."), this);
    printButton->setObjectName(QStringLiteral("btnPrint"));
    auto *setupButton = new QPushButton(QStringLiteral("Параметры &страницы..."), this);
    setupButton->setObjectName(QStringLiteral("btnPageSetup"));
    auto *closeButton = new QPushButton(QStringLiteral("&Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    m_latin->setObjectName(QStringLiteral("chbxPrintLatin"));
    m_latin->setChecked(job.latin());
    m_pages->setObjectName(QStringLiteral("pages"));
    // The pages are a Tab stop: a screen reader calls them by the page shown
    // and what it prints, and is told the count once it is known.
    m_pages->countChanged = [this] {
        const bool counted = m_pages->counted();
        m_count->setText(counted ? QStringLiteral("Страниц: %1").arg(m_pages->pageCount())
                                 : QStringLiteral("Страниц: считается…"));
        describePages();
        if (counted)
            announce(this, m_count->text());
    };
    connect(m_pages->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { describePages(); });
    m_pages->failed = [this](std::exception_ptr failure) {
        if (!m_failure)
            m_failure = failure;
        reject();
    };

    auto *tools = new QHBoxLayout;
    tools->addWidget(printButton);
    tools->addWidget(setupButton);
    tools->addWidget(m_latin);
    tools->addStretch();
    tools->addWidget(m_count);
    tools->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_pages, 1);
    // One line above the pages when the content check found something. The
    // check reads every row of a long list, so it runs beside the window's
    // thread and its line comes when it is done; the questionnaire does not
    // change meanwhile, for the preview is modal.
    m_check = std::thread([this] {
        QString notice;
        try {
            notice = m_job.notice();
        } catch (...) {
            // The line is a help, not the copy: without it the preview goes on.
        }
        QMetaObject::invokeMethod(
            this,
            [this, notice] {
                m_checked = true;
                if (notice.isEmpty())
                    return;
                auto *line = new QLabel(notice, this);
                line->setObjectName(QStringLiteral("lbCheckNotice"));
                static_cast<QVBoxLayout *>(this->layout())->insertWidget(1, line);
            },
            Qt::QueuedConnection);
    });

    connect(printButton, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(setupButton, &QPushButton::clicked, this, [this] { guarded([this] { pageSetup(); }); });
    connect(m_latin, &QCheckBox::toggled, this,
            [this](bool checked) { guarded([this, checked] { setLatin(checked); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Tab goes as the controls are shown: the tools left to right, then the pages.
    setTabOrder(printButton, setupButton);
    setTabOrder(setupButton, m_latin);
    setTabOrder(m_latin, closeButton);
    setTabOrder(closeButton, m_pages);

    // F7, which the check's line names, shows the findings: the preview
    // closes and the main window's check runs, as F7 there would.
    auto *check = new QAction(this);
    check->setShortcut(QKeySequence(Qt::Key_F7));
    addAction(check);
    connect(check, &QAction::triggered, this, [this] {
        QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        QPointer<QAction> mainCheck =
            owner ? owner->findChild<QAction *>(QStringLiteral("miCheck")) : nullptr;
        reject();
        if (mainCheck)
            QMetaObject::invokeMethod(mainCheck, &QAction::trigger, Qt::QueuedConnection);
    });

    paginate();
    resize(fittedSize(parent));
    printButton->setFocus();
}

PrintPreviewDialog::~PrintPreviewDialog()
{
    if (m_check.joinable())
        m_check.join();
}

bool PrintPreviewDialog::checked() const
{
    return m_checked;
}

void PrintPreviewDialog::describePages()
{
    // The page at the top of the view, then what it prints; the count as
    // the description.
    const int page = m_pages->shownPage();
    const QString text = m_pages->pages() ? m_pages->pages()->pageText(page) : QString();
    QString name = m_pages->counted()
                       ? QStringLiteral("Страница %1 из %2").arg(page + 1).arg(m_pages->pageCount())
                       : QStringLiteral("Страница %1").arg(page + 1);
    // One line: a screen reader speaks a name of several lines as one entry
    // that some read only in part.
    if (!text.isEmpty())
        name += QStringLiteral(". ") + text.split(u'\n').join(QStringLiteral(". "));
    if (m_pages->accessibleName() != name)
        m_pages->setAccessibleName(name);
    if (m_pages->accessibleDescription() != m_count->text())
        m_pages->setAccessibleDescription(m_count->text());
}

QString PrintPreviewDialog::pagesName() const
{
    return m_pages->accessibleName();
}

int PrintPreviewDialog::pageCount() const
{
    return m_pages->pageCount();
}

bool PrintPreviewDialog::pagePainted(int page) const
{
    return m_pages->painted(page);
}

bool PrintPreviewDialog::pagesCounted() const
{
    return m_pages->counted();
}

void PrintPreviewDialog::paginate()
{
    const QPageLayout layout = m_printer.pageLayout();
    const QSizeF paper = layout.fullRect(QPageLayout::Inch).size() * Paginator::Units;
    const QPointF origin = layout.paintRect(QPageLayout::Inch).topLeft() * Paginator::Units;
    m_pages->setPages(std::make_unique<Paginator>(m_job.document(), printableUnits(layout)), paper,
                      origin);
}

void PrintPreviewDialog::print()
{
    if (!choosePrinter(m_printer, this))
        return;
    // The pages shown are printed as they were laid out, unless the printer's
    // dialog changed the page.
    std::unique_ptr<Paginator> own;
    const Paginator *pages = m_pages->pages();
    const QSizeF printable = printableUnits(m_printer.pageLayout());
    if (pages == nullptr || pages->printable() != printable) {
        own = std::make_unique<Paginator>(m_job.document(), printable);
        pages = own.get();
    }
    // A long copy takes a while: the window answers meanwhile, with a
    // progress dialog whose Cancel stops before anything reaches a printer,
    // or at any page when the pages go to a file, which is then removed.
    QProgressDialog progress(QStringLiteral("Разметка страниц…"), QStringLiteral("Отмена"), 0, 0,
                             this);
    progress.setObjectName(QStringLiteral("pdPrinting"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelay);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    // The page count comes first, for the footers' "из M".
    QElapsedTimer clock;
    clock.start();
    while (!pages->layOutMore(StepsBetweenEvents)) {
        if (clock.elapsed() < MsBetweenEvents)
            continue;
        clock.restart();
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            return;
    }
    const QString file =
        m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName() : QString();
    if (file.isEmpty())
        progress.setCancelButton(nullptr);
    const int count = pages->pageCount();
    progress.setRange(0, count);
    const bool whole = m_job.print(m_printer, pages, [&](int done, int) {
        progress.setLabelText(QStringLiteral("Печать страницы %1 из %2…").arg(done).arg(count));
        progress.setValue(done);
        QCoreApplication::processEvents();
        return file.isEmpty() || !progress.wasCanceled();
    });
    if (!whole) {
        QFile::remove(file);
        return;
    }
    accept();
}

void PrintPreviewDialog::pageSetup()
{
    if (setUpPage(m_printer, this))
        paginate();
}

void PrintPreviewDialog::setLatin(bool latin)
{
    m_job.setLatin(latin);
    paginate();
}

void PrintPreviewDialog::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        if (!m_failure)
            m_failure = std::current_exception();
        reject();
    }
}

} // namespace anketer
