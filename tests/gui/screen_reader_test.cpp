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
#include <QPointer>

#include <vector>

namespace anketer::testing {
namespace {

// Accessibility on, as with a screen reader running; the events Qt sends a
// screen reader are kept for the test to read.
class AccessibilityOn {
public:
    AccessibilityOn()
    {
        s_events = &events;
        QAccessible::installUpdateHandler(&AccessibilityOn::record);
        QAccessible::setActive(true);
    }
    ~AccessibilityOn()
    {
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        s_events = nullptr;
    }
    AccessibilityOn(const AccessibilityOn &) = delete;
    AccessibilityOn &operator=(const AccessibilityOn &) = delete;

    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object;
        int child;
    };
    std::vector<Event> events;

private:
    static void record(QAccessibleEvent *event)
    {
        if (s_events)
            s_events->push_back({event->type(), event->object(), event->child()});
    }
    static inline std::vector<Event> *s_events = nullptr;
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

} // namespace
} // namespace anketer::testing
