#pragma once
// The main window fmSchengenAgreement: a thin view over the questionnaire
// model. It holds the components in component order, shows the model's
// values and writes the user's edits back through the fields' setters. Its
// handlers are named for what they do and run inside one error guard; what
// only a window can do (pages, focus, keys, dialogs) is here. Its object
// name is the window's component name, "fmSchengenAgreement".

#include "gui/error_guard.h"
#include "gui/field_binding.h"
#include "gui/page_navigation.h"
#include "model/questionnaire.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace anketer {

class DeferredPages;
class Dialogs;
class DocumentCommands;
class DraftKeeper;
class FieldBinding;
class VersionStore;
struct StoredCopy;
class FileDialog;
class KeyDispatcher;
class PageControl;
class TabAdvance;

class MainWindow final : public QMainWindow, public FieldWidgets {
    Q_OBJECT
public:
    // Builds the window from the catalogue and starts with a new
    // questionnaire. The dialogs must outlive the window.
    explicit MainWindow(Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    Questionnaire &questionnaire() { return m_questionnaire; }

    // The components in component order, each under its catalogue name. Asking
    // for them completes the window first (see completeBuilding).
    const std::vector<QObject *> &components() const;
    QObject *component(const char *name) const;
    template <typename T> T *component(const char *name) const
    {
        return qobject_cast<T *>(component(name));
    }
    // A component of the window as built so far, nullptr while its page is
    // not built yet; nothing is built by asking.
    QObject *builtComponent(const char *name) const;
    template <typename T> T *builtComponent(const char *name) const
    {
        return qobject_cast<T *>(builtComponent(name));
    }
    // The widget showing field; nullptr while its page is not built yet.
    QWidget *widgetOf(const Field &field) const override;

    // The window is built with page 1 and everything around the pages; pages
    // 2 to 8 follow in idle time (buildNextPage) or all at once when anything
    // needs them: input to the window, a page change, a question for a
    // component, a screen reader. The model holds every value meanwhile, and
    // a page shows them as soon as it is built.
    // See DeferredPages.
    void completeBuilding();
    bool isComplete() const;
    // Builds the next page not built yet, or when none is left, completes the
    // window; false once the window is complete.
    bool buildNextPage();
    // Builds the pages still missing one in each turn of the event loop,
    // once the window has been painted for the first time.
    void buildPagesInIdleTime();

    // Everything below the menu bar, 772 x 446 at 96 dpi.
    QWidget *clientArea() const { return m_client; }

    // The document commands with their dialogs, the current file name and the
    // drafts (see DocumentCommands); the forwarders below are for the callers
    // of the window.
    DocumentCommands &documents() const { return *m_documents; }
    FileDialog &openDialog() const;
    FileDialog &saveDialog() const;
    QString currentFileName() const;
    void keepCopiesIn(const QString &stateFolder);
    DraftKeeper &drafts() const;
    const VersionStore *versions() const;
    void restoreCopy(const StoredCopy &copy);
    void setAboutWindow(std::function<void()> show);
    void newQuestionnaire(QObject *sender);
    void openQuestionnaire(QObject *sender);
    void openFile(const QString &path);
    void saveQuestionnaire(QObject *sender);
    void saveQuestionnaireAs(QObject *sender);
    bool commitPendingTyping();

    // Shows the window in the middle of the screen; the window of a later
    // slot (the program's second window open at once, its third...) a step
    // further right and down for each, within the screen.
    void showCentred(int slot = 0);

    // The Tab page advance's timer (Timer1); its tag is the advance's mark.
    QTimer &tabAdvanceTimer() const;

    // Pages, numbered from 0, and the focus on them (see PageNavigation).
    PageControl &pages() const { return *m_pages; }
    PageNavigation &navigation() const { return *m_navigation; }
    int activePageIndex() const { return m_navigation->activePageIndex(); }
    void setActivePage(int index) { m_navigation->setActivePage(index); }
    QWidget *firstField(int page) const { return m_navigation->firstField(page); }

    // Runs handler inside the error guard.
    void guarded(const std::function<void()> &handler) override { m_guard.run(handler); }

protected:
    // Closing (Exit, the close box, the end of the session) asks nothing; the
    // draft of unsaved changes is written first.
    void closeEvent(QCloseEvent *event) override;
    // Tab and Shift+Tab: the Tab sequence of the page shown, in a cycle.
    bool focusNextPrevChild(bool next) override;

private:
    class WindowUserInterface;

    // Handlers that only the window's own actions and timer call.
    void showNextPage(QObject *sender);
    void showPreviousPage(QObject *sender);

    // What completing the window adds once every page is built.
    void completed();

    void connectCommands();

    Dialogs &m_dialogs;
    ErrorGuard m_guard;
    Questionnaire m_questionnaire;
    std::unique_ptr<WindowUserInterface> m_userInterface;
    QWidget *m_client = nullptr;
    PageControl *m_pages = nullptr;
    std::vector<QObject *> m_components;
    std::unique_ptr<PageNavigation> m_navigation;
    std::unique_ptr<FieldBinding> m_binding;
    std::unique_ptr<KeyDispatcher> m_keys;
    TabAdvance *m_tabAdvance = nullptr; // a child of the window
    std::unique_ptr<DeferredPages> m_deferredPages;
    std::unique_ptr<DocumentCommands> m_documents;
};

} // namespace anketer
