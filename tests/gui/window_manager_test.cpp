// The main window under a real window manager, which frames it after it is
// shown: the frame, title bar included, ends centred on the screen.

#include "tests/gui/window_fixture.h"
#include "tests/support/window_manager_session.h"

#include <QScreen>

#include <cstdlib>

namespace anketer::testing {
namespace {

TEST(WindowManagerTest, TheFrameOfTheMainWindowIsCentredOnTheScreen)
{
    if (!windowManagerSession().running())
        GTEST_SKIP() << str(windowManagerSession().whyNot());
    // The window manager frames and moves the window when it gets round to
    // it; on a busy machine that can take seconds, so the waits are long.
    constexpr int Patience = 60000;
    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, Patience));
    // The window manager has framed it: a title bar above the window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.frameGeometry().top() < window.geometry().top(); }, Patience));
    const QRect screen = window.screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1920, 1080));
    const auto margins = [&] {
        const QRect frame = window.frameGeometry();
        return QMargins(frame.left() - screen.left(), frame.top() - screen.top(),
                        screen.right() - frame.right(), screen.bottom() - frame.bottom());
    };
    const auto centred = [&] {
        const QMargins m = margins();
        return std::abs(m.left() - m.right()) <= 1 && std::abs(m.top() - m.bottom()) <= 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(centred, Patience))
        << "frame " << margins().left() << " px left, " << margins().right() << " right, "
        << margins().top() << " above, " << margins().bottom() << " below";
}

} // namespace
} // namespace anketer::testing
