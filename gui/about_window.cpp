/*
 * Builds a small fixed-size modal dialog out of hand-placed widgets: labels, a read-only text box,
 * a framed picture, an OK button and two links. A click on a link goes through openSite or
 * openMail, which take the address from the link's own hint and hand it to a replaceable opener
 * function. AboutWindowSlot creates the dialog on first request and hands out the same one
 * afterwards, so position and focus are restored at each showing rather than at construction. Keys
 * are handled in two places, because the text box sees its key presses before the dialog does.
 */
#include "gui/about_window.h"

#include "gui/accessible_interfaces.h"
#include "gui/focus_return.h"
#include "gui/link_label.h"
#include "resources/pictures.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace anketer {
namespace {

// Both strings become link hints, and the targets are built from those hints. The mail address
// carries no scheme here because it is also shown to the user; mailTarget adds "mailto:".
const QString SiteAddress = QStringLiteral("https://anketer.example.org/");
const QString MailAddress = QStringLiteral("anketer@example.org");

// The pieces join into one UTF-8 string, which the constructor decodes with fromUtf8. A line
// breaks only at \n, so a piece that continues in the next one needs its own trailing space.
const char *const Credits =
    "Anketer — программа для заполнения анкетных данных для виз в страны "
    "Шенгенского соглашения.\n"
    "\n"
    "Сведения собираются по страницам: личные данные, адреса, работа или учеба, "
    "супруг и дети, братья и сестры, родители, спутники в поездке и прежние "
    "поездки.\n"
    "\n"
    "Анкета сохраняется в файл с расширением «sha» и открывается снова, когда "
    "понадобится.\n"
    "\n"
    "Программирование: разработчики Anketer для Linux.\n"
    "Рисунки и значки: разработчики Anketer для Linux, нарисованы для этой программы.\n"
    "\n"
    "Программа построена на библиотеке Qt.\n"
    "\n"
    "Anketer — свободная программа: её можно распространять и изменять на условиях "
    "GNU General Public License, опубликованной Free Software Foundation, версии 3 "
    "либо (по вашему выбору) любой более поздней версии. Программа распространяется "
    "без каких-либо гарантий. Полный текст лицензии: "
    "https://www.gnu.org/licenses/gpl-3.0.html\n"
    "\n"
    "Замечания и пожелания присылайте по адресу, указанному ниже. Спасибо, что "
    "пользуетесь программой!";

QFont windowFont()
{
    // The window's face; where it is missing, the nearest sans-serif one.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels, not points, keeps the text in step with the pixel rectangles of the
    // widgets whatever the screen's DPI.
    font.setPixelSize(11);
    return font;
}

QFont sizedFont(const QFont &base, int pixelSize, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                 Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

LinkLabel *addLink(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                   QPoint position)
{
    auto *link = new LinkLabel(parent);
    link->setObjectName(QLatin1String(name));
    link->setText(caption);
    link->setHint(hint);
    link->move(position);
    // The label takes its size from its text, so this has to follow setText; a caption changed
    // later would need it again.
    link->adjustSize();
    return link;
}

void openWithDesktop(const QUrl &url)
{
    // The desktop's answer is not looked at.
    static_cast<void>(QDesktopServices::openUrl(url));
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_urlOpener(openWithDesktop)
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("О программе..."));
    setWindowIcon(buttonPicture("about"));
    setFont(windowFont());
    setFixedSize(352, 288);
    setSizeGripEnabled(false);

    // Read after setFont, so the larger labels derived from it keep the window's face and style
    // hint.
    const QFont base = font();
    auto *lbTitle = addLabel(this, "lbTitle", QStringLiteral("Anketer"), QRect(0, 0, 352, 29),
                             Qt::AlignLeft | Qt::AlignTop);
    lbTitle->setFont(sizedFont(base, 24, true));
    auto *lbVersionInfo =
        addLabel(this, "lbVersionInfo", QStringLiteral("версия 0.91 от 15 октября 2004 г."),
                 QRect(0, 29, 352, 16), Qt::AlignRight | Qt::AlignTop);
    lbVersionInfo->setFont(sizedFont(base, 13, false));

    // Tab order: OK first (so it has the focus when the window opens), then
    // the memo and the links.
    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"),
                           this);
    m_ok->setObjectName(QStringLiteral("bbOk"));
    m_ok->setGeometry(216, 256, 129, 25);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &AboutWindow::okClicked);

    m_credits = new QPlainTextEdit(this);
    m_credits->setObjectName(QStringLiteral("memAbout"));
    m_credits->setGeometry(8, 48, 201, 201);
    m_credits->setPlainText(QString::fromUtf8(Credits));
    m_credits->setReadOnly(true);
    // setReadOnly replaces the interaction flags with its own set, so this call must come after
    // it, or selecting by keyboard would be lost.
    m_credits->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab then leaves the text box instead of being kept by it, which the tab order set below
    // relies on.
    m_credits->setTabChangesFocus(true);
    m_credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_credits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_credits->installEventFilter(this);
    QWidget::setTabOrder(m_ok, m_credits);

    m_site = addLink(this, "lbSite", SiteAddress, SiteAddress, QPoint(7, 256));
    connect(m_site, &LinkLabel::clicked, this, &AboutWindow::openSite);
    m_mail = addLink(this, "lbemail", QStringLiteral("e-mail: ") + MailAddress, MailAddress,
                     QPoint(7, 272));
    connect(m_mail, &LinkLabel::clicked, this, &AboutWindow::openMail);
    // A screen reader reads a link's target as its description.
    m_site->setAccessibleDescription(siteTarget().toString());
    m_mail->setAccessibleDescription(mailTarget().toString());
    // Tab goes on from the memo to the two links, then back to OK.
    QWidget::setTabOrder(m_credits, m_site);
    QWidget::setTabOrder(m_site, m_mail);
    m_credits->setAccessibleName(QStringLiteral("Сведения о программе"));

    auto *lbVeliraLogo = addLabel(this, "lbVeliraLogo", QStringLiteral("Velira Soft®"),
                                  QRect(216, 48, 137, 24), Qt::AlignHCenter | Qt::AlignTop);
    lbVeliraLogo->setFont(sizedFont(base, 19, true));
    auto *lbYear = addLabel(this, "lbYear", QStringLiteral("2004"), QRect(216, 72, 137, 13),
                            Qt::AlignHCenter | Qt::AlignTop);
    lbYear->setFont(sizedFont(base, 11, true));

    auto *bvPhoto = new QFrame(this);
    bvPhoto->setObjectName(QStringLiteral("bvPhoto"));
    bvPhoto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bvPhoto->setLineWidth(1);
    // The frame leaves a 4 pixel border around a picture of 120x140: the picture starts at 220,105
    // and 220 + 120 + 4 = 344 = 216 + 128. A picture of another size would sit unevenly, as its
    // label takes the picture's own size.
    bvPhoto->setGeometry(216, 101, 128, 148);
    auto *imgPhoto = new QLabel(this);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    const QPixmap photo = aboutPhoto();
    imgPhoto->setPixmap(photo);
    imgPhoto->setGeometry(QRect(QPoint(220, 105), photo.size()));
}

void AboutWindow::showModal()
{
    // A named local, so that it lives until exec returns, which is when the dialog has closed.
    const FocusReturn focusBack(parentWidget());
    exec();
}

void AboutWindow::setUrlOpener(UrlOpener opener)
{
    // An empty opener brings back the desktop's, so openSite and openMail can call m_urlOpener
    // without testing it.
    m_urlOpener = opener ? std::move(opener) : UrlOpener(openWithDesktop);
}

void AboutWindow::setVisible(bool visible)
{
    // Showing a window that is already visible must not move it or take the focus from where the
    // user put it. The move comes before the base call, so the window does not appear elsewhere
    // first.
    if (visible && !isVisible()) {
        centreOnScreen();
        // Every showing starts as the first: the focus on OK, so Enter closes.
        m_ok->setFocus();
    }
    QDialog::setVisible(visible);
}

void AboutWindow::okClicked()
{
    // Ends exec and hides the window without deleting it, so the slot can show it again.
    accept();
}

void AboutWindow::openSite()
{
    m_urlOpener(siteTarget());
}

void AboutWindow::openMail()
{
    m_urlOpener(mailTarget());
}

QUrl AboutWindow::siteTarget() const
{
    // Taken from the hint rather than the constant, so the click, the hint and the accessible
    // description agree.
    return QUrl(m_site->hint());
}

QUrl AboutWindow::mailTarget() const
{
    // The target is the address alone; the caption's "e-mail: " prefix is not part of it.
    return QUrl(QStringLiteral("mailto:") + m_mail->hint());
}

void AboutWindow::keyPressEvent(QKeyEvent *event)
{
    // There is no cancel button: Esc does not close this window.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        // QDialog's own handler would reject the dialog on this key, so the event must not reach
        // it. Other keys do, and there Enter presses the default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The memo keeps Enter for itself, so Enter there does not press OK.
    if (watched == m_credits && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Accepting the event as well as returning true keeps it from travelling on to the
            // dialog, where Enter would press OK. Key_Enter is the one on the keypad.
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutWindow::centreOnScreen()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Before its first showing the window has no frame yet; the main window's
    // frame, from the same window manager, stands in for it, so the window
    // appears at the same place every time.
    QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Margins are also null when the window manager draws no frame; the parent's are then tried
    // too, and if those are null the bare window is centred.
    if (margins.isNull() && parentWidget() && parentWidget()->window()->windowHandle())
        margins = parentWidget()->window()->windowHandle()->frameMargins();
    QRect frame(QPoint(), size().grownBy(margins));
    // With margins of 1, 30, 1, 1 (left, top, right, bottom) the frame is 354x319. On an available
    // area of 1920x1050 at 0,0 the centre is 959,524, so the frame's corner lands at 783,365.
    frame.moveCenter(screen->availableGeometry().center());
    // A window's position is that of its frame.
    move(frame.topLeft());
}

AboutWindow &AboutWindowSlot::window()
{
    // The owner is the dialog's parent and deletes it. Since one window is reused, an opener set
    // on it stays in force for later showings.
    if (m_window.isNull())
        m_window = new AboutWindow(&m_owner);
    return *m_window;
}

} // namespace anketer
