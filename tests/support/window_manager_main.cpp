// Tests under a real window manager: the session starts before the
// application connects to its display and stops after the application has
// gone. Listing the tests starts nothing.
#include "tests/support/window_manager_session.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace anketer::testing {

namespace {
std::unique_ptr<WindowManagerSession> session;
}

WindowManagerSession &windowManagerSession()
{
    return *session;
}

} // namespace anketer::testing

int main(int argc, char **argv)
{
    using anketer::testing::session;
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    session = std::make_unique<anketer::testing::WindowManagerSession>();
    // A session bus the application starts on the display keeps its files there.
    if (session->home().isValid())
        session->home().useForThisProcess();
    if (session->running()) {
        qputenv("DISPLAY", session->display().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("WAYLAND_DISPLAY");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    session.reset();
    return result;
}
