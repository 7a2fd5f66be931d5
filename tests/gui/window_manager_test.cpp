// The main window under a real window manager, which frames it after it is
// shown: the frame, title bar included, ends centred on the screen; after
// each of the program's own dialogs the main window is active again, with
// the focus on its control.

#include "gui/qt_dialogs.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/window_manager_session.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace anketer::testing {
namespace {

// The window manager frames and activates windows when it gets round to it;
// on a busy machine that can take seconds.
constexpr int Patience = 60000;

TEST(WindowManagerTest, TheFrameOfTheMainWindowIsCentredOnTheScreen)
{
    if (!windowManagerSession().running())
        GTEST_SKIP() << str(windowManagerSession().whyNot());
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

// Acts on the next modal dialog once it is shown and active, as a person
// does who waits for it; a dialog other than after is the next.
void whenDialogShows(std::function<void(QWidget *dialog)> act, QWidget *after = nullptr)
{
    auto *poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout,
                     [poll, act = std::move(act), after = QPointer<QWidget>(after)] {
                         QWidget *dialog = QApplication::activeModalWidget();
                         if (!dialog || dialog == after || !dialog->isActiveWindow())
                             return;
                         poll->stop();
                         poll->deleteLater();
                         act(dialog);
                     });
    poll->start();
}

// Types a file's name into the dialog's name box and presses Enter; where the
// name completer shows its list, Enter is pressed in that list, as a person
// who types part of the name and takes the completion does.
void typeNameAndEnter(QWidget *dialog, const QString &name, bool completed)
{
    auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_qs);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, name);
    if (completed) {
        QCompleter *completer = edit->completer();
        ASSERT_NE(completer, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, Patience))
            << "the completer shows no list";
        if (completer->popup()->isVisible()) {
            completer->popup()->setCurrentIndex(completer->completionModel()->index(0, 0));
            QTest::keyClick(completer->popup(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
    }
    if (dialog->isVisible())
        QTest::keyClick(edit, Qt::Key_Return);
}

class FocusAfterDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windowManagerSession().running())
            GTEST_SKIP() << str(windowManagerSession().whyNot());
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<MainWindow>(dialogs);
        window->showCentred();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), Patience));
        surname = window->component<QWidget>("lbedSurname");
        surname->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), surname);
    }
    // The main window is active and its focus is on the control expected.
    void expectFocusBackOn(QWidget *control, const char *after)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window->isActiveWindow() && QApplication::focusWidget() == control; },
            Patience))
            << after << ": active " << QApplication::activeWindow() << ", focus "
            << str(focusName());
    }
    static QString focusName()
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : u"(none)"_qs;
    }
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }

    QtDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    QWidget *surname = nullptr;
};

TEST_F(FocusAfterDialogs, AQuestionAnsweredGivesTheFocusBack)
{
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        whenDialogShows([answer](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        dialogs.askYesNo(u"Очистить анкету для занесения новых данных?"_qs, u"Новая анкета"_qs,
                         window.get());
        expectFocusBackOn(surname, "a question");
    }
    whenDialogShows([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    dialogs.showError(u"Ошибка"_qs, u"Анкета"_qs, window.get());
    expectFocusBackOn(surname, "an error box");
}

TEST_F(FocusAfterDialogs, SaveAsOverAFileGivesTheFocusBackAfterTheReplaceQuestion)
{
    const QString file = path("anketa.sha");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    window->saveDialog().setFileName(path("other.sha"));
    typeText(surname, u"Иванов"_qs);
    whenDialogShows([](QWidget *fileDialog) {
        // The question whether to replace the file comes over the file dialog.
        whenDialogShows(
            [](QWidget *question) {
                auto *box = qobject_cast<QMessageBox *>(question);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->text().contains(u"anketa.sha"_qs)) << str(box->text());
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            },
            fileDialog);
        typeNameAndEnter(fileDialog, u"anketa.sha"_qs, false);
    });
    window->saveQuestionnaireAs(nullptr);
    expectFocusBackOn(surname, "Save As over a file");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_NE(saved.readAll(), QByteArray("old"));
}

TEST_F(FocusAfterDialogs, AFileOpenedByItsCompletedNameGivesTheFocusBack)
{
    // A questionnaire saved first, to be opened by its name.
    const QString file = path("anketa-one.sha");
    window->saveDialog().setFileName(file);
    window->saveQuestionnaire(nullptr);
    ASSERT_TRUE(QFile::exists(file));
    window->openDialog().setFileName(path("x.sha"));
    whenDialogShows(
        [](QWidget *fileDialog) { typeNameAndEnter(fileDialog, u"anketa-o"_qs, true); });
    window->openQuestionnaire(nullptr);
    EXPECT_EQ(window->currentFileName(), file);
    // Open shows page 1 with the focus on its first field.
    expectFocusBackOn(window->focusWidget(), "Open by a completed name");
    EXPECT_NE(window->focusWidget(), nullptr);
}

} // namespace
} // namespace anketer::testing
