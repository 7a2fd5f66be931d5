// The window as a screen reader user meets it, with accessibility on: a key
// acts once although the accessibility bridge holds key events back and hands
// them in again; text fields, date boxes, drop-down lists and lists say what
// they show; the About window's links are reached from the keyboard.

#include "gui/about_window.h"
#include "gui/field_widgets.h"
#include "tests/gui/window_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <vector>

namespace anketer::testing {
namespace {

// Accessibility on, as when a screen reader starts: the window completes
// itself for it. (The headless platform has no bridge that would pass Qt's
// events on; what a screen reader hears of them is checked with Orca by
// scripts/orca_transcript.sh.)
class AccessibilityOn {
public:
    AccessibilityOn() { QAccessible::setActive(true); }
    ~AccessibilityOn() { QAccessible::setActive(false); }
    AccessibilityOn(const AccessibilityOn &) = delete;
    AccessibilityOn &operator=(const AccessibilityOn &) = delete;
};

// What the AT-SPI bridge does with the keyboard: every key event the window
// system delivers is held back while a screen reader is asked whether it
// wants it, and is then posted again to where it was going. Installed after
// the window, so asked before the window's own filters, as the bridge is.
class KeyRelay final : public QObject {
public:
    KeyRelay() { qApp->installEventFilter(this); }
    ~KeyRelay() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        QCoreApplication::postEvent(
            target, new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                  key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                  key->isAutoRepeat(), key->count()));
        return true;
    }
};

class ScreenReaderTest : public WindowTest {
protected:
    // A key pressed on the keyboard: through the window system to the
    // window, then whatever the bridge hands in again.
    void keyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    AccessibilityOn accessibility;

    static QAccessibleInterface *accessible(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }
};

TEST_F(ScreenReaderTest, AKeyHeldBackAndHandedInAgainActsOnce)
{
    KeyRelay bridge;
    get("lbedSurname")->setFocus();
    keyboard(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 1);
    keyboard(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->activePageIndex(), 2);
    keyboard(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->activePageIndex(), 1);
    // After a Tab page advance, whose mark stays set, Ctrl+Tab's release
    // lands in the first fields of pages 3, 6 and 1.
    showPage(0);
    get("cbxFamilyStatus")->setFocus();
    keyboard(Qt::Key_Tab);
    ASSERT_EQ(window->activePageIndex(), 1);
    for (const int next : {2, 3, 4, 5, 6, 7, 0, 1}) {
        keyboard(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(window->activePageIndex(), next);
    }

    // The controls' own keys.
    showPage(0);
    get("chbxArmy")->setFocus();
    keyboard(Qt::Key_Space);
    EXPECT_TRUE(field("chbxArmy").checked());
    auto *status = get<QComboBox>("cbxFamilyStatus");
    status->setFocus();
    keyboard(Qt::Key_Down);
    EXPECT_EQ(status->currentIndex(), 1);
    get("lbedSurname")->setFocus();
    keyboard(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "lbedName");
}

// A screen reader reads a text by its attribute runs: each must cover the
// whole text, or the last letter goes missing or the text is read twice.
TEST_F(ScreenReaderTest, TextsAreOneRunAndReadWhole)
{
    auto *surname = get<QLineEdit>("lbedSurname");
    surname->setFocus();
    typeText(surname, u"Иванов"_qs);
    auto *status = get<QComboBox>("cbxFamilyStatus");
    status->setCurrentIndex(1);

    const struct {
        QWidget *control;
        QString text;
    } cases[] = {{surname, u"Иванов"_qs}, {status, u"замужем/женат"_qs}};
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.control->objectName()));
        QAccessibleTextInterface *text = accessible(c.control)->textInterface();
        ASSERT_NE(text, nullptr);
        const int count = text->characterCount();
        ASSERT_EQ(count, c.text.size());
        EXPECT_EQ(text->text(0, count), c.text);
        for (int offset = 0; offset <= count; ++offset) {
            int start = -2, end = -2;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << "offset " << offset;
            EXPECT_EQ(end, count) << "offset " << offset;
        }
    }

    // Tab back into the box selects its text, which is read as selected.
    keyboard(Qt::Key_Tab);
    keyboard(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "lbedSurname");
    QAccessibleTextInterface *text = accessible(surname)->textInterface();
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), u"Иванов"_qs);
    EXPECT_EQ(accessible(surname)->text(QAccessible::Value), u"Иванов"_qs);
    EXPECT_TRUE(accessible(surname)->state().editable);
    EXPECT_EQ(accessible(surname)->role(), QAccessible::EditableText);

    // The closed list's text is its choice, selected as a whole: a screen
    // reader reads a new choice that comes in selected.
    QAccessibleTextInterface *chosen = accessible(status)->textInterface();
    ASSERT_EQ(chosen->selectionCount(), 1);
    chosen->selection(0, &start, &end);
    EXPECT_EQ(chosen->text(start, end), u"замужем/женат"_qs);
}

// What a screen reader writes into a text box goes in as typing does, and so
// reaches the questionnaire.
TEST_F(ScreenReaderTest, TextWrittenThroughTheInterfaceIsSaved)
{
    auto *surname = get<QLineEdit>("lbedSurname");
    surname->setFocus();
    QAccessibleEditableTextInterface *edit = accessible(surname)->editableTextInterface();
    ASSERT_NE(edit, nullptr);
    edit->insertText(0, u"Петров"_qs);
    EXPECT_EQ(field("lbedSurname").text(), u"Петров"_qs);
    edit->replaceText(0, 3, u"Сид"_qs);
    EXPECT_EQ(field("lbedSurname").text(), u"Сидров"_qs);
    edit->deleteText(3, 6);
    EXPECT_EQ(field("lbedSurname").text(), u"Сид"_qs);
}

// The About window from the keyboard: Tab reaches the memo, named, and both
// links; Enter or Space follows a link without closing the window.
TEST(AboutWindowKeyboard, TabReachesTheLinksAndEnterOrSpaceFollowsThem)
{
    AccessibilityOn accessibility;
    TfmAbout about;
    std::vector<QUrl> opened;
    about.setUrlOpener([&](const QUrl &url) { opened.push_back(url); });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    const auto focus = [&] {
        return about.focusWidget() ? about.focusWidget()->objectName() : QString();
    };
    ASSERT_EQ(focus(), "bbOk");
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(about.windowHandle(), Qt::Key_Tab);
        visited.append(focus());
    }
    EXPECT_EQ(visited, (QStringList{"memAbout", "lbSite", "lbemail", "bbOk"}));
    QTest::keyClick(about.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), "lbemail");
    QTest::keyClick(about.windowHandle(), Qt::Key_Space);
    QTest::keyClick(about.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), "lbSite");
    QTest::keyClick(about.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(u"mailto:anketer@example.org"_qs),
                                         QUrl(u"https://anketer.example.org/"_qs)}));
    EXPECT_TRUE(about.isVisible()) << "Enter on a link does not press OK";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(about.findChild<QWidget *>("memAbout"))
                  ->text(QAccessible::Name),
              u"Сведения о программе"_qs);
    about.hide();
}

} // namespace
} // namespace anketer::testing
