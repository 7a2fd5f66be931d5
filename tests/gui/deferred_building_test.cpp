// What the program builds after its window's first paint: pages 2 to 8 and
// the About window. A key press or a page change that comes before that work
// is done finds the window as it would be had it all been built at once.

#include "gui/about_window.h"
#include "gui/deferred_pages.h"
#include "gui/error_guard.h"
#include "gui/first_paint.h"
#include "gui/labeled_edit.h"
#include "gui/list_view.h"
#include "gui/page_control.h"
#include "gui/start_up.h"
#include "store/text_codec.h"
#include "tests/gui/window_fixture.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace anketer::testing {
namespace {

class DeferredBuildingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setNowSerialOverride([] { return serialFromDate(testToday()) + 0.5; });
    }
    void TearDown() override
    {
        about.reset();
        window.reset();
        setNowSerialOverride({});
    }

    // A window shown and active with page 1 only, or with every page built.
    void showWindow(bool complete)
    {
        about.reset();
        window = std::make_unique<MainWindow>(dialogs);
        if (complete)
            window->completeBuilding();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_EQ(window->isComplete(), complete);
    }

    // The program's window: pages and About window built once it is painted.
    // Shown, and one turn of the event loop hands it the platform's answers
    // (active, exposed, painted); what waits for a later turn has not run.
    void showProgramWindowWithoutIdleTime()
    {
        window = std::make_unique<MainWindow>(dialogs);
        about = std::make_unique<AboutWindowSlot>(*window);
        window->buildPagesInIdleTime();
        attachAboutWindow(*window, *about);
        whenFirstPainted(*window, [this] { painted = true; });
        window->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->isActiveWindow());
        ASSERT_FALSE(painted) << "the idle-time work has not started";
        ASSERT_FALSE(window->isComplete());
        ASSERT_FALSE(about->isBuilt());
    }

    // The modal window that F1 in the main window's focused field opens,
    // closed again from inside.
    QWidget *modalOpenedByF1()
    {
        QWidget *modal = nullptr;
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Accepted);
        });
        QTest::keyClick(window->focusWidget(), Qt::Key_F1);
        return modal;
    }

    // Presses and releases go to whichever control has the focus by then.
    void key(QTest::KeyAction action, Qt::Key code, Qt::KeyboardModifiers modifiers = {},
             const QString &text = {})
    {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window.get();
        QTest::sendKeyEvent(action, target, code, text, modifiers);
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<AboutWindowSlot> about;
    bool painted = false;
};

// What a key press leaves behind that the user sees.
struct Outcome {
    int page = -1;
    QString focus;
    QString surname;
    int friends = -1;
    QString firstFriend;

    bool operator==(const Outcome &) const = default;
};

void PrintTo(const Outcome &o, std::ostream *out)
{
    *out << "page " << o.page << ", focus " << str(o.focus) << ", surname " << str(o.surname)
         << ", " << o.friends << " friends, first " << str(o.firstFriend);
}

TEST_F(DeferredBuildingTest, AKeyBeforeThePagesAreBuiltDoesWhatItDoesInACompleteWindow)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"друзья.sha"_qs);
    {
        Questionnaire q;
        q.field("lbedSurname").setText(u"Сидоров"_qs);
        q.field("lvFriends").appendRow(toWindows1251(u"Петров Пётр", u"lvFriends"));
        q.field("lvFriends").appendSubItem("01.01.1960");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(q.saveBytes());
    }
    const struct {
        const char *keys;
        std::function<void()> press;
        Outcome expected;
    } cases[] = {
        {"Alt+Р, the accelerator of page 6",
         [&] {
             key(QTest::Press, Qt::Key(0x0420), Qt::AltModifier, u"р"_qs);
             key(QTest::Release, Qt::Key(0x0420), Qt::AltModifier, u"р"_qs);
         },
         {5, u"lbedFatherName"_qs, {}, 0, {}}},
        {"Tab out of page 1's last field, the Tab page advance",
         [&] {
             window->findChild<QWidget *>(u"cbxFamilyStatus"_qs)->setFocus();
             key(QTest::Press, Qt::Key_Tab);
             key(QTest::Release, Qt::Key_Tab);
         },
         {1, u"lbedHomeIndex"_qs, {}, 0, {}}},
        {"Shift+Tab in page 1's first field, round the Tab cycle",
         [&] {
             key(QTest::Press, Qt::Key_Backtab, Qt::ShiftModifier);
             key(QTest::Release, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         {0, u"cbxFamilyStatus"_qs, {}, 0, {}}},
        {"a click on page 6's tab",
         [&] { QTest::mouseClick(window->pages().tabButton(5), Qt::LeftButton); },
         {5, u"lbedFatherName"_qs, {}, 0, {}}},
        {"Ctrl+Tab, the page step",
         [&] {
             key(QTest::Press, Qt::Key_Tab, Qt::ControlModifier);
             key(QTest::Release, Qt::Key_Tab, Qt::ControlModifier);
         },
         {1, u"lbedHomeIndex"_qs, {}, 0, {}}},
        {"Ctrl+O of a file with a friend",
         [&] {
             dialogs.files = {file};
             key(QTest::Press, Qt::Key_O, Qt::ControlModifier, u"o"_qs);
             key(QTest::Release, Qt::Key_O, Qt::ControlModifier, u"o"_qs);
         },
         {0, u"lbedSurname"_qs, u"Сидоров"_qs, 1, u"Петров Пётр"_qs}},
    };
    for (const auto &c : cases) {
        for (const bool complete : {false, true}) {
            showWindow(complete);
            c.press();
            Outcome seen;
            seen.page = window->activePageIndex();
            seen.focus =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            seen.surname = window->component<QLineEdit>("lbedSurname")->text();
            const QAbstractItemModel *friends =
                window->component<ReportListView>("lvFriends")->model();
            seen.friends = friends->rowCount();
            seen.firstFriend =
                seen.friends > 0 ? friends->index(0, 0).data().toString() : QString();
            EXPECT_EQ(seen, c.expected) << c.keys << (complete ? ", complete" : ", page 1 only");
            EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
        }
    }
}

TEST_F(DeferredBuildingTest, EveryPageIsCompleteWhenFirstShown)
{
    for (int page = 1; page < 8; ++page) {
        QImage shown[2];
        for (const bool complete : {false, true}) {
            showWindow(complete);
            window->setActivePage(page);
            ASSERT_TRUE(window->isComplete());
            shown[complete] = window->clientArea()->grab().toImage();
        }
        EXPECT_EQ(shown[0], shown[1]) << "page " << page + 1 << " as first shown";
    }
}

TEST_F(DeferredBuildingTest, IdleTimeAfterTheFirstPaintCompletesTheWindow)
{
    showProgramWindowWithoutIdleTime();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->isComplete() && about->isBuilt(); }));
    EXPECT_TRUE(painted);
    EXPECT_NE(window->component("lvCountries"), nullptr);
}

// The names of the objects in the accessibility tree below interface.
void collectNames(QAccessibleInterface *interface, QStringList &names)
{
    if (!interface)
        return;
    if (interface->object())
        names.append(interface->object()->objectName());
    for (int i = 0; i < interface->childCount(); ++i)
        collectNames(interface->child(i), names);
}

TEST_F(DeferredBuildingTest, AScreenReaderStartingFindsEveryPagesControls)
{
    showWindow(false);
    QAccessible::setActive(true);
    const bool complete = window->isComplete();
    QStringList names;
    collectNames(QAccessible::queryAccessibleInterface(window.get()), names);
    QAccessible::setActive(false);

    EXPECT_TRUE(complete);
    for (const char *control : {"lbedHomeIndex", "lvChildren", "chbxMotherWithYou", "cbxCountry"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(control))) << control;
}

// An accessibility factory that runs out of memory once, for the first
// interface asked of a text box being built (on page 2, as page 1 is built):
// a text box tells a screen reader of its caret as it is made.
bool outOfMemoryDone = false;
QAccessibleInterface *outOfMemoryOnPage2(const QString &, QObject *object)
{
    if (!outOfMemoryDone && qobject_cast<LabeledEdit *>(object) && object->objectName().isEmpty()) {
        outOfMemoryDone = true;
        throw std::bad_alloc();
    }
    return nullptr;
}

TEST_F(DeferredBuildingTest, BuildingThatRunsOutOfMemoryEndsInTheErrorBox)
{
    showWindow(false);
    outOfMemoryDone = false;
    QAccessible::installFactory(outOfMemoryOnPage2);
    bool escaped = false;
    {
#if defined(__SANITIZE_ADDRESS__)
        // Qt's frame that asks the factory is built without exceptions and
        // leaks its class name when the exception passes it on its way to
        // the guard: that is Qt's, not the window's.
        const __lsan::ScopedDisabler qtFrameLeaks;
#endif
        try {
            QAccessible::setActive(true);
        } catch (...) {
            escaped = true;
        }
    }
    QAccessible::removeFactory(outOfMemoryOnPage2);
    QAccessible::setActive(false);

    EXPECT_TRUE(outOfMemoryDone);
    EXPECT_FALSE(escaped) << "no exception leaves the window's own work";
    EXPECT_EQ(dialogs.errors, QStringList{u"Out of memory. | "_qs + applicationTitle()});
}

// The pages built in idle time, each shown with its values as it comes: where
// showing a page fails (here page 3 runs out of memory), the failure ends in
// the error box, not in Qt's event loop, and the window can still be completed.
TEST_F(DeferredBuildingTest, APageBuiltInIdleTimeThatFailsEndsInTheErrorBox)
{
    QMainWindow host;
    auto *client = new QWidget(&host);
    host.setCentralWidget(client);
    Questionnaire questionnaire;
    std::vector<QObject *> components;
    ErrorGuard guard(dialogs, &host);
    int shown = 0;
    DeferredPages pages(
        host, *client, questionnaire, components, guard,
        [&](const std::vector<int> &) {
            if (++shown == 2)
                throw std::bad_alloc();
        },
        [] {});
    pages.buildFirstPage();
    pages.buildInIdleTime();
    host.show();
    bool escaped = false;
    try {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.isEmpty(); }));
        // The next turns of the event loop go on without it.
        QTest::qWait(20);
    } catch (...) {
        escaped = true;
    }

    EXPECT_FALSE(escaped) << "no exception leaves the idle-time building";
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(dialogs.errors, QStringList{u"Out of memory. | "_qs + applicationTitle()});
    pages.completeBuilding();
    EXPECT_TRUE(pages.isComplete());
    EXPECT_EQ(std::count(components.begin(), components.end(), nullptr), 0);
}

TEST_F(DeferredBuildingTest, TheAboutWindowIsBuiltOnceTheWindowIsPainted)
{
    showProgramWindowWithoutIdleTime();
    ASSERT_TRUE(QTest::qWaitFor([this] { return about->isBuilt(); }));
    AboutWindow *built = &about->window();

    EXPECT_EQ(modalOpenedByF1(), built);
    EXPECT_EQ(modalOpenedByF1(), built) << "the same window every time";
}

TEST_F(DeferredBuildingTest, F1BeforeTheAboutWindowIsBuiltBuildsAndShowsIt)
{
    showProgramWindowWithoutIdleTime();

    QWidget *shown = modalOpenedByF1();

    ASSERT_TRUE(about->isBuilt());
    EXPECT_EQ(shown, &about->window());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->isComplete(); }));
    EXPECT_EQ(window->findChildren<AboutWindow *>().size(), 1)
        << "the idle time builds no second one";
    EXPECT_EQ(modalOpenedByF1(), shown);
}

} // namespace
} // namespace anketer::testing
