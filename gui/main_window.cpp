#include "gui/main_window.h"

#include "gui/accessibility.h"
#include "gui/accessible_interfaces.h"
#include "gui/check_command.h"
#include "gui/deferred_pages.h"
#include "gui/dialogs.h"
#include "gui/document_commands.h"
#include "gui/entry_list_wiring.h"
#include "gui/family_member_command.h"
#include "gui/field_binding.h"
#include "gui/keyboard.h"
#include "gui/page_control.h"
#include "gui/print_command.h"
#include "gui/restore_command.h"
#include "gui/tab_advance.h"
#include "gui/widget_factory.h"
#include "gui/window_metrics.h"
#include "model/catalogue.h"
#include "model/component_name.h"
#include "model/draft_keeper.h"
#include "model/version_store.h"
#include "resources/pictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace anketer {

namespace {

constexpr int ClientWidth = 772;
constexpr int ClientHeight = 446;

// Qt's line edits lay their empty text out in the application's font before
// they take their window's, so the first of them would load a face that the
// window never shows. While the window is built the application's font is the
// window's own; the desktop's comes back for every other window, the popups
// made meanwhile (the menus) too. Only the general font is set, so that the
// desktop's fonts for kinds of widgets stay.
class WindowFontWhileBuilding {
public:
    explicit WindowFontWhileBuilding(const QFont &font) : m_desktop(QGuiApplication::font())
    {
        QGuiApplication::setFont(font);
    }
    ~WindowFontWhileBuilding()
    {
        QGuiApplication::setFont(m_desktop);
        for (QWidget *widget : QApplication::allWidgets()) {
            if (widget->isWindow() && !widget->testAttribute(Qt::WA_SetFont)) {
                QEvent changed(QEvent::ApplicationFontChange);
                QCoreApplication::sendEvent(widget, &changed);
            }
        }
    }
    WindowFontWhileBuilding(const WindowFontWhileBuilding &) = delete;
    WindowFontWhileBuilding &operator=(const WindowFontWhileBuilding &) = delete;

private:
    QFont m_desktop;
};

} // namespace

// What the model's handlers ask of the window: questions and focus moves.
class MainWindow::WindowUserInterface final : public UserInterface {
public:
    explicit WindowUserInterface(MainWindow &window) : m_window(window) {}

    bool askYesNo(const QString &text, const QString &caption) override
    {
        return m_window.m_dialogs.askYesNo(text, caption, &m_window);
    }
    bool askYesNoAbout(const QString &text, const QString &caption, const QString &about) override
    {
        return m_window.m_dialogs.askYesNoAbout(text, caption, about, &m_window);
    }
    void setFocusTo(Field &field) override
    {
        if (QWidget *widget = m_window.widgetOf(field))
            widget->setFocus(Qt::OtherFocusReason);
    }

private:
    MainWindow &m_window;
};

MainWindow::MainWindow(Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_guard(dialogs, this),
      m_userInterface(std::make_unique<WindowUserInterface>(*this))
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("fmSchengenAgreement"));
    setWindowTitle(applicationTitle());
    setWindowIcon(programIcon());
    // A fixed frame: the system menu, minimize and close, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(layoutFont(11));

    m_client = new QWidget(this);
    m_client->setFixedSize(scaled(ClientWidth), scaled(ClientHeight));
    setCentralWidget(m_client);
    // Page 1 and everything around the pages; the other pages come later.
    m_deferredPages = std::make_unique<DeferredPages>(
        *this, *m_client, m_questionnaire, m_components, m_guard,
        [this](const std::vector<int> &built) { m_binding->bindBuilt(built); },
        [this] { completed(); });
    {
        const WindowFontWhileBuilding windowFont(font());
        m_deferredPages->buildFirstPage();
    }
    m_pages = builtComponent<PageControl>("pcPages"_component);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_navigation = std::make_unique<PageNavigation>(*this, *m_pages, m_components,
                                                    [this] { completeBuilding(); });
    m_navigation->collectTabStops();
    m_tabAdvance = new TabAdvance(*this, *builtComponent<QTimer>("Timer1"_component),
                                  m_questionnaire.field("Timer1"_component), m_guard,
                                  [this] { showNextPage(nullptr); });
    m_questionnaire.setUserInterface(m_userInterface.get());
    m_binding = std::make_unique<FieldBinding>(*this, m_questionnaire);
    m_binding->showAll();
    m_documents = std::make_unique<DocumentCommands>(
        *this, m_dialogs, m_questionnaire, *builtComponent<FileDialog>("OpenDialog1"_component),
        *builtComponent<FileDialog>("SaveDialog1"_component),
        *builtComponent<QStatusBar>("sbInfo"_component), [this] { setActivePage(0); });
    connectCommands();
    addPrintCommand(
        *this, *builtComponent<QAction>("miFile"_component)->menu(),
        builtComponent<QAction>("N1"_component), m_guard, m_questionnaire, m_dialogs, [this] {
            return m_documents->commitPendingTyping(QStringLiteral("Анкета не напечатана"));
        });
    addRestoreCommand(*builtComponent<QAction>("miFile"_component)->menu(),
                      builtComponent<QAction>("N1"_component), *this, *m_documents, m_guard,
                      m_dialogs);
    addCheckCommand(
        *builtComponent<QAction>("miFile"_component)->menu(),
        builtComponent<QAction>("N1"_component), *this, m_questionnaire, *this,
        [this] { return m_documents->commitPendingTyping(QStringLiteral("Анкета не проверена")); },
        [this](int page) {
            completeBuilding();
            if (page >= 0)
                setActivePage(page);
        });
    addFamilyMemberCommand(*builtComponent<QAction>("miFile"_component)->menu(),
                           builtComponent<QAction>("N1"_component), *this, m_questionnaire,
                           *m_documents, m_guard, m_dialogs);
    m_keys = std::make_unique<KeyDispatcher>(*this, *m_pages, *m_navigation, m_components,
                                             m_questionnaire, m_guard);
    m_deferredPages->completeBeforeInput();

    guarded([this] { m_documents->newQuestionnaire(nullptr); });
    if (QWidget *first = firstField(0))
        first->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow()
{
    // No handler runs while the widgets go; the model outlives them.
    m_guard.stop();
    m_keys.reset();
    m_binding->detach();
    m_documents.reset();
    m_questionnaire.setUserInterface(nullptr);
    // Deleting the child in place: taking it out first would make it a window of its own.
    delete centralWidget();
}

// Building the pages still missing changes nothing a caller sees but that
// their components now exist, as they would have from the start.
const std::vector<QObject *> &MainWindow::components() const
{
    const_cast<MainWindow *>(this)->completeBuilding();
    return m_components;
}

QObject *MainWindow::component(const char *name) const
{
    const_cast<MainWindow *>(this)->completeBuilding();
    return builtComponent(name);
}

QObject *MainWindow::builtComponent(const char *name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_components[std::size_t(index)];
}

QWidget *MainWindow::widgetOf(const Field &field) const
{
    const int index = field.index();
    if (index < 0 || std::size_t(index) >= m_components.size())
        return nullptr;
    return qobject_cast<QWidget *>(m_components[std::size_t(index)]);
}

FileDialog &MainWindow::openDialog() const
{
    return m_documents->openDialog();
}

FileDialog &MainWindow::saveDialog() const
{
    return m_documents->saveDialog();
}

QString MainWindow::currentFileName() const
{
    return m_documents->currentFileName();
}

void MainWindow::keepCopiesIn(const QString &stateFolder)
{
    m_documents->keepCopiesIn(stateFolder);
}

DraftKeeper &MainWindow::drafts() const
{
    return m_documents->drafts();
}

const VersionStore *MainWindow::versions() const
{
    return m_documents->versions();
}

void MainWindow::restoreCopy(const StoredCopy &copy)
{
    m_documents->restoreCopy(copy);
}

void MainWindow::setAboutWindow(std::function<void()> show)
{
    m_documents->setAboutWindow(std::move(show));
}

void MainWindow::newQuestionnaire(QObject *sender)
{
    m_documents->newQuestionnaire(sender);
}

void MainWindow::openQuestionnaire(QObject *sender)
{
    m_documents->openQuestionnaire(sender);
}

void MainWindow::openFile(const QString &path)
{
    m_documents->openFile(path);
}

void MainWindow::saveQuestionnaire(QObject *sender)
{
    m_documents->saveQuestionnaire(sender);
}

void MainWindow::saveQuestionnaireAs(QObject *sender)
{
    m_documents->saveQuestionnaireAs(sender);
}

bool MainWindow::commitPendingTyping()
{
    return m_documents->commitPendingTyping();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close box asks as Exit does; a signal or the session's end do not.
    if (event->spontaneous() && !m_documents->mayClose()) {
        event->ignore();
        return;
    }
    m_documents->closing();
    event->accept();
}

void MainWindow::showNextPage(QObject *)
{
    m_navigation->selectNextPage(true);
}

void MainWindow::showPreviousPage(QObject *)
{
    m_navigation->selectNextPage(false);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    return m_navigation->moveFocus(next);
}

void MainWindow::completeBuilding()
{
    m_deferredPages->completeBuilding();
}

bool MainWindow::isComplete() const
{
    return m_deferredPages->isComplete();
}

bool MainWindow::buildNextPage()
{
    return m_deferredPages->buildNextPage();
}

void MainWindow::buildPagesInIdleTime()
{
    m_deferredPages->buildInIdleTime();
}

void MainWindow::completed()
{
    m_navigation->collectTabStops();
    describeForScreenReaders(m_components, *m_pages);
    connectEntryLists(*this, m_components, m_questionnaire.entryLists(), m_guard);
    m_tabAdvance->watch([this](const char *name) { return builtComponent<QWidget>(name); });
    m_keys->collectAccelerators();
}

QTimer &MainWindow::tabAdvanceTimer() const
{
    return m_tabAdvance->timer();
}

namespace {

// Moves a window so that its frame is centred on its screen. Until the window
// manager has framed it, the frame is taken to be as wide as known.
// How far each later window opens from the one before: about a title bar's height.
constexpr int CascadeStep = 32;
constexpr int CascadeSteps = 8; // then it starts again from the middle

void centreFrame(QWidget &window, QMargins frame, int slot)
{
    const QScreen *where = window.screen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    QRect framed(QPoint(), window.size().grownBy(frame));
    framed.moveCenter(area.center());
    const int step = CascadeStep * (slot % CascadeSteps);
    framed.translate(step, step);
    // Within the screen, as far as the window fits it.
    if (framed.right() > area.right())
        framed.moveRight(std::max(area.right(), area.left() + framed.width() - 1));
    if (framed.bottom() > area.bottom())
        framed.moveBottom(std::max(area.bottom(), area.top() + framed.height() - 1));
    // The window is placed by its inside, as far in from the frame's corner
    // as the frame given. Moving it by its frame would take the frame from
    // the widget's own record of it, which can still be empty when the
    // window manager's frame has just come.
    window.setGeometry(QRect(framed.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}

// The frame comes with the window's first showing; the window is centred
// again as soon as the frame's size is known, unless it has been moved since.
// A window's position includes its frame once the frame is known, so the
// check looks at where the window's inside is: where it was asked for, or,
// where the window manager framed it in place, as far in as the frame.
class FrameCentring final : public QObject {
public:
    FrameCentring(QWidget &window, QWindow &handle, int slot)
        : QObject(&window), m_window(window), m_handle(handle),
          m_placed(window.geometry().topLeft()), m_slot(slot)
    {
        handle.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &m_handle && (type == QEvent::Expose || type == QEvent::Move) &&
            m_handle.isExposed()) {
            const QMargins frame = m_handle.frameMargins();
            if (!frame.isNull()) {
                const QPoint inside = m_window.geometry().topLeft();
                if (inside == m_placed || inside == m_placed + QPoint(frame.left(), frame.top()))
                    centreFrame(m_window, frame, m_slot);
                deleteLater();
                m_handle.removeEventFilter(this);
            }
        }
        return false;
    }

private:
    QWidget &m_window;
    QWindow &m_handle;
    QPoint m_placed;
    int m_slot;
};

} // namespace

void MainWindow::showCentred(int slot)
{
    ensurePolished();
    adjustSize();
    create();
    QWindow *handle = windowHandle();
    centreFrame(*this, handle ? handle->frameMargins() : QMargins(), slot);
    if (handle)
        new FrameCentring(*this, *handle, slot);
    show();
}

void MainWindow::connectCommands()
{
    using Handler = std::function<void(QObject *)>;
    const auto document = [this](void (DocumentCommands::*command)(QObject *)) -> Handler {
        return [this, command](QObject *sender) { (m_documents.get()->*command)(sender); };
    };
    const auto window = [this](void (MainWindow::*command)(QObject *)) -> Handler {
        return [this, command](QObject *sender) { (this->*command)(sender); };
    };
    // A menu item and its toolbar button share one handler; the actions run
    // the page step.
    const struct {
        const char *source;
        Handler handler;
    } bindings[] = {
        {"miNew"_component, document(&DocumentCommands::newQuestionnaire)},
        {"bbNew"_component, document(&DocumentCommands::newQuestionnaire)},
        {"miOpen"_component, document(&DocumentCommands::openQuestionnaire)},
        {"bbOpen"_component, document(&DocumentCommands::openQuestionnaire)},
        {"miSave"_component, document(&DocumentCommands::saveQuestionnaire)},
        {"bbSave"_component, document(&DocumentCommands::saveQuestionnaire)},
        {"miSaveAs"_component, document(&DocumentCommands::saveQuestionnaireAs)},
        {"bbSaveAs"_component, document(&DocumentCommands::saveQuestionnaireAs)},
        {"miExit"_component, document(&DocumentCommands::exitProgram)},
        {"bbExit"_component, document(&DocumentCommands::exitProgram)},
        {"miAbout"_component, document(&DocumentCommands::showAbout)},
        {"bbAbout"_component, document(&DocumentCommands::showAbout)},
        {"actNextPage"_component, window(&MainWindow::showNextPage)},
        {"actPrevPage"_component, window(&MainWindow::showPreviousPage)},
    };
    for (const auto &binding : bindings) {
        QObject *source = builtComponent(binding.source);
        const Handler handler = binding.handler;
        const auto run = [this, source, handler] {
            guarded([source, handler] { handler(source); });
        };
        if (auto *action = qobject_cast<QAction *>(source))
            connect(action, &QAction::triggered, this, run);
        else if (auto *button = qobject_cast<QAbstractButton *>(source))
            connect(button, &QAbstractButton::clicked, this, run);
    }

    // The page buttons show their action's hint and execute it when clicked.
    for (const auto &[buttonName, actionName] :
         {std::pair{"bbPrev"_component, "actPrevPage"_component},
          std::pair{"bbNext"_component, "actNextPage"_component}}) {
        auto *button = builtComponent<QAbstractButton>(buttonName);
        auto *action = builtComponent<QAction>(actionName);
        button->setToolTip(action->toolTip());
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    }

    connect(m_pages, &PageControl::tabClicked, this,
            [this](int page) { guarded([this, page] { setActivePage(page); }); });
}

} // namespace anketer
