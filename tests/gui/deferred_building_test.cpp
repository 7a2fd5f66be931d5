// What the program builds after its window's first paint: a key press that
// arrives before that work is done finds the window as it would be without
// the wait.

#include "gui/about_window.h"
#include "gui/first_paint.h"
#include "gui/start_up.h"
#include "tests/gui/window_fixture.h"

#include <QTimer>

namespace anketer::testing {
namespace {

class DeferredBuildingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setNowSerialOverride([] { return serialFromDate(testToday()) + 0.5; });
        window = std::make_unique<TfmSchengenAgreement>(dialogs);
        about = std::make_unique<AboutWindowSlot>(*window);
        attachAboutWindow(*window, *about);
        whenFirstPainted(*window, [this] { painted = true; });
    }
    void TearDown() override
    {
        about.reset();
        window.reset();
        setNowSerialOverride({});
    }

    // Shows the window and lets one turn of the event loop hand it the
    // platform's answers (active, exposed, painted); what waits for a later
    // turn has not run yet.
    void showWithoutIdleTime()
    {
        window->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->isActiveWindow());
        ASSERT_FALSE(painted) << "the idle-time work has not started";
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

    ScriptedDialogs dialogs;
    std::unique_ptr<TfmSchengenAgreement> window;
    std::unique_ptr<AboutWindowSlot> about;
    bool painted = false;
};

TEST_F(DeferredBuildingTest, TheAboutWindowIsBuiltOnceTheWindowIsPainted)
{
    EXPECT_FALSE(about->isBuilt()) << "not before the window is on the screen";
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return painted; }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return about->isBuilt(); }));
    TfmAbout *built = &about->window();

    EXPECT_EQ(modalOpenedByF1(), built);
    EXPECT_EQ(modalOpenedByF1(), built) << "the same window every time";
}

TEST_F(DeferredBuildingTest, F1BeforeTheAboutWindowIsBuiltBuildsAndShowsIt)
{
    showWithoutIdleTime();
    ASSERT_FALSE(about->isBuilt());

    QWidget *shown = modalOpenedByF1();

    ASSERT_TRUE(about->isBuilt());
    EXPECT_EQ(shown, &about->window());
    ASSERT_TRUE(QTest::qWaitFor([this] { return painted; }));
    QTest::qWait(20);
    EXPECT_EQ(window->findChildren<TfmAbout *>().size(), 1) << "the idle time builds no second one";
    EXPECT_EQ(modalOpenedByF1(), shown);
}

} // namespace
} // namespace anketer::testing
