// Not a check: pictures of the eight pages, the calendar and a drop-down list
// open and an error box, for a person to look at. Run with
// --gtest_also_run_disabled_tests; ANKETER_SCREENSHOT_DIR names the folder
// (the temporary folder by default).

#include "tests/gui/window_fixture.h"

#include "gui/date_picker.h"
#include "gui/qt_dialogs.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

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
    // The whole screen shows a popup with the window under it.
    const auto shoot = [&](const QString &name) {
        QTest::qWait(50);
        const QString file = QStringLiteral("%1/anketer-%2.png").arg(folder, name);
        EXPECT_TRUE(window->screen()->grabWindow(0).save(file)) << str(file);
    };
    showPage(0);
    auto *birthday = get<DatePicker>("dtpBirthday");
    birthday->setFocus();
    QTest::keyClick(birthday, Qt::Key_Down, Qt::AltModifier);
    shoot(u"calendar"_qs);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);

    showPage(7);
    auto *country = get<QComboBox>("cbxCountry");
    country->setFocus();
    country->showPopup();
    shoot(u"dropdown"_qs);
    country->hidePopup();

    QtDialogs boxes;
    QTimer::singleShot(100, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        shoot(u"error"_qs);
        const QString file = QStringLiteral("%1/anketer-error-box.png").arg(folder);
        EXPECT_TRUE(box->grab().save(file));
        qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    boxes.showError(u"Cannot open file \"/home/anna/анкета.sha\". Файл занят другой программой."_qs,
                    applicationTitle(), window.get());
}

} // namespace
} // namespace anketer::testing
