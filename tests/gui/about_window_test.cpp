// The About window: its texts and frame, how it opens and closes, and where
// its two links lead.
#include "gui/about_window.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace anketer;

namespace {

// Searches the whole child tree by object name and gives null when the name is absent or the
// object is not a T. The QWidget default lets a caller ask for geometry or focus without knowing
// the control's class.
template <typename T = QWidget> T *child(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

// A label that is not found reads as "<missing>", so a comparison of captions fails with a
// readable text instead of dereferencing null.
QString caption(const QWidget &window, const char *name)
{
    const QLabel *label = child<QLabel>(window, name);
    return label ? label->text() : QStringLiteral("<missing>");
}

// Runs `whileOpen` inside the window's modal showing. If the window is still
// open afterwards it is closed, so a failing case cannot hang the run; the
// result tells whether `whileOpen` itself closed it.
bool closedWhileOpen(AboutWindow &window, const std::function<void()> &whileOpen)
{
    bool closedByCase = false;
    // The timer is queued before showModal() and fires once the modal event loop runs, which is
    // the only way to act while that call blocks. The captures by reference rely on showModal()
    // not returning until the window has closed.
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &window);
        whileOpen();
        // Must be read before the forced close below, or each case would seem to have closed the
        // window itself.
        closedByCase = !window.isVisible();
        if (window.isVisible())
            window.done(QDialog::Rejected);
    });
    window.showModal();
    EXPECT_FALSE(window.isVisible());
    return closedByCase;
}

// The fatal assertion leaves only this helper: with a null widget the failure is recorded, no
// click is sent, and the calling test goes on.
void click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

} // namespace

TEST(AboutWindow, FrameAndTexts)
{
    AboutWindow window;
    EXPECT_EQ(window.objectName(), "fmAbout");
    EXPECT_EQ(window.windowTitle(), "О программе...");
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(window.minimumSize(), QSize(352, 288));
    EXPECT_EQ(window.maximumSize(), QSize(352, 288));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(window.windowIcon().isNull());

    EXPECT_EQ(caption(window, "lbTitle"), "Anketer");
    EXPECT_EQ(caption(window, "lbVersionInfo"), "версия 0.91 от 15 октября 2004 г.");
    EXPECT_EQ(caption(window, "lbVeliraLogo"), "Velira Soft®");
    EXPECT_FALSE(caption(window, "lbYear").isEmpty());
    EXPECT_EQ(child<QPushButton>(window, "bbOk")->text(), "OK");
}

TEST(AboutWindow, ControlsSitWhereTheLayoutPutsThem)
{
    AboutWindow window;
    // The rectangles are relative to each control's parent. The photo sits 4 pixels inside its
    // bevel on every side: 216 + 4 = 220 and 101 + 4 = 105 for the corner, 128 - 8 = 120 and 148 -
    // 8 = 140 for the size.
    const struct {
        const char *name;
        QRect geometry;
    } cases[] = {
        {"lbTitle", {0, 0, 352, 29}},         {"lbVersionInfo", {0, 29, 352, 16}},
        {"lbVeliraLogo", {216, 48, 137, 24}}, {"lbYear", {216, 72, 137, 13}},
        {"bvPhoto", {216, 101, 128, 148}},    {"imgPhoto", {220, 105, 120, 140}},
        {"bbOk", {216, 256, 129, 25}},        {"memAbout", {8, 48, 201, 201}},
    };
    for (const auto &c : cases) {
        const QWidget *widget = child(window, c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
    }
    // The links are sized to their texts and must stay clear of the OK button.
    for (const char *name : {"lbSite", "lbemail"}) {
        const QWidget *link = child(window, name);
        ASSERT_NE(link, nullptr) << name;
        EXPECT_EQ(link->x(), 7) << name;
        // QRect::right() is x + width - 1, so a link starting at 7 may be at most 209 pixels wide;
        // the OK button begins at 216.
        EXPECT_LE(link->geometry().right(), 215) << name;
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << name;
        EXPECT_TRUE(link->toolTip().isEmpty()) << name << ": hints are not shown here";
    }
    EXPECT_EQ(child(window, "lbSite")->y(), 256);
    EXPECT_EQ(child(window, "lbemail")->y(), 272);
}

TEST(AboutWindow, CreditsMemoIsReadOnlyAndScrolls)
{
    AboutWindow window;
    auto *memo = child<QPlainTextEdit>(window, "memAbout");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_FALSE(memo->toPlainText().isEmpty());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The scroll range is settled when the memo is laid out, so the window is shown first. The bar
    // is always visible, so only a maximum above 0 proves that the text overflows.
    window.show();
    EXPECT_GT(memo->verticalScrollBar()->maximum(), 0) << "the credits are longer than the memo";
    window.hide();
}

TEST(AboutWindow, OpensModallyWithTheFocusOnOk)
{
    AboutWindow window;
    // The result is ignored because nothing in the case closes the window; the helper does that
    // afterwards.
    closedWhileOpen(window, [&] {
        EXPECT_TRUE(window.isModal());
        EXPECT_EQ(window.focusWidget(), child(window, "bbOk"));
    });
}

TEST(AboutWindow, WaysToCloseIt)
{
    // Where `closes` is false the window has to survive the key, and the helper then ends the
    // showing with done(). Enter is tried on the button, on the window and in the memo, since the
    // outcome depends on which of them receives it.
    const struct {
        const char *what;
        std::function<void(AboutWindow &)> act;
        bool closes;
    } cases[] = {
        {"a click on OK", [](AboutWindow &w) { click(child(w, "bbOk")); }, true},
        {"Enter on OK", [](AboutWindow &w) { QTest::keyClick(child(w, "bbOk"), Qt::Key_Return); },
         true},
        {"Enter on the window",
         [](AboutWindow &w) { QTest::keyClick(&w, Qt::Key_Enter, Qt::KeypadModifier); }, true},
        {"the close box", [](AboutWindow &w) { w.close(); }, true},
        {"Esc on OK", [](AboutWindow &w) { QTest::keyClick(child(w, "bbOk"), Qt::Key_Escape); },
         false},
        {"Esc in the memo",
         [](AboutWindow &w) { QTest::keyClick(child(w, "memAbout"), Qt::Key_Escape); }, false},
        {"Enter in the memo",
         [](AboutWindow &w) { QTest::keyClick(child(w, "memAbout"), Qt::Key_Return); }, false},
    };
    for (const auto &c : cases) {
        // Each case gets a new window, so focus moved or a result set by one case cannot affect
        // the next.
        AboutWindow window;
        EXPECT_EQ(closedWhileOpen(window, [&] { c.act(window); }), c.closes) << c.what;
    }
}

TEST(AboutWindow, OpensAgainAsTheSameUnchangedWindow)
{
    AboutWindow window;
    QImage first;
    QImage second;
    closedWhileOpen(window, [&] {
        // Taken before the focus is moved, so it shows the window as it opens; the second picture
        // is taken at the same point of the next showing.
        first = window.grab().toImage();
        // The user wanders into the memo, tries Esc, and leaves by the close box.
        child(window, "memAbout")->setFocus();
        // Esc has to leave the window open here, so that the close() after it is what ends the
        // first showing.
        QTest::keyClick(child(window, "memAbout"), Qt::Key_Escape);
        window.close();
    });
    closedWhileOpen(window, [&] {
        second = window.grab().toImage();
        EXPECT_EQ(window.focusWidget(), child(window, "bbOk"));
    });
    // Two null images compare equal, so without this check a failed grab would pass the comparison
    // below.
    ASSERT_FALSE(first.isNull());
    // The image is measured in device pixels, so this size expects a device pixel ratio of 1.
    EXPECT_EQ(first.size(), QSize(352, 288));
    EXPECT_TRUE(first == second) << "the second showing looks different from the first";
}

TEST(AboutWindow, LinksHandTheirTargetsToTheDesktop)
{
    const struct {
        const char *label;
        QString url;
    } cases[] = {
        {"lbSite", QStringLiteral("https://anketer.example.org/")},
        {"lbemail", QStringLiteral("mailto:anketer@example.org")},
    };
    for (const auto &c : cases) {
        AboutWindow window;
        QList<QUrl> opened;
        // The replacement opener is set before the click, so the address is collected in the list
        // and nothing outside the test is started.
        window.setUrlOpener([&](const QUrl &url) { opened.append(url); });
        window.show();
        click(child(window, c.label));
        // Fatal because front() on an empty list is undefined. Exactly one entry also shows that a
        // single click does not open the link twice.
        ASSERT_EQ(opened.size(), 1) << c.label;
        EXPECT_EQ(opened.front().toString(), c.url) << c.label;
        EXPECT_TRUE(opened.front().isValid()) << c.label;
        window.hide();
    }
}

TEST(AboutWindow, EmailLinkUsesTheAddressNotTheCaption)
{
    AboutWindow window;
    const auto *email = child<QLabel>(window, "lbemail");
    ASSERT_NE(email, nullptr);
    ASSERT_TRUE(email->text().startsWith(QStringLiteral("e-mail: ")));
    QUrl opened;
    // Each opening overwrites `opened`, so it is checked after openMail() and again after
    // openSite().
    window.setUrlOpener([&](const QUrl &url) { opened = url; });
    window.openMail();
    EXPECT_EQ(opened.scheme(), "mailto");
    // For a mailto URL path() is the part after the scheme's colon, so putting the caption's
    // prefix in front of it must give back the label's whole text.
    EXPECT_EQ("e-mail: " + opened.path(), email->text());
    // The site label shows the very address it opens.
    window.openSite();
    EXPECT_EQ(opened.toString(), caption(window, "lbSite"));
}

TEST(AboutWindow, ReleasingElsewhereIsNoClick)
{
    AboutWindow window;
    int opened = 0;
    window.setUrlOpener([&](const QUrl &) { ++opened; });
    window.show();
    QWidget *site = child(window, "lbSite");
    QTest::mousePress(site, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // The release still goes to the label, but its position lies outside the label's rectangle,
    // which is what must cancel the click begun by the press.
    QTest::mouseRelease(site, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    // A right click inside the label must not open the link either; the one counter covers both
    // attempts.
    QTest::mouseClick(site, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(opened, 0);
    window.hide();
}
