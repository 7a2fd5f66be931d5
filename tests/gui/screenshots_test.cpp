// Not a check: pictures of the eight pages for a person to look at. Run with
// --gtest_also_run_disabled_tests; ANKETER_SCREENSHOT_DIR names the folder
// (the temporary folder by default).

#include "tests/gui/window_fixture.h"

#include <QDir>
#include <QLineEdit>

namespace anketer::testing {
namespace {

class ScreenshotTest : public WindowTest {};

TEST_F(ScreenshotTest, DISABLED_EightPages)
{
    const QString folder = qEnvironmentVariableIsSet("ANKETER_SCREENSHOT_DIR")
                               ? qEnvironmentVariable("ANKETER_SCREENSHOT_DIR")
                               : QDir::tempPath();
    typeText(get("lbedSurname"), u"Петров"_qs);
    for (int page = 0; page < 8; ++page) {
        showPage(page);
        QTest::qWait(50);
        const QString file = QStringLiteral("%1/anketer-page%2.png").arg(folder).arg(page + 1);
        EXPECT_TRUE(window->grab().save(file)) << str(file);
    }
}

} // namespace
} // namespace anketer::testing
