#pragma once
// The About window: the program's name, version text, maker, year, photo,
// credits and two links (the maker's site and e-mail). It is created once,
// stays hidden, and is shown modally each time the user asks for it; nothing
// in it changes from one showing to the next.

#include <QDialog>
#include <QPointer>
#include <QUrl>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace anketer {

class LinkLabel;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // Hands a link's target to the desktop. The default opens it with the
    // desktop's handler and ignores the outcome: a failure is not reported.
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit AboutWindow(QWidget *parent = nullptr);

    // Shows the window modally and returns when it has been closed.
    void showModal();

    // Replaces the way links are opened; an empty opener restores the default.
    void setUrlOpener(UrlOpener opener);

    void setVisible(bool visible) override;

    // Event handlers.
    void okClicked();
    void openSite();
    void openMail();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centreOnScreen();
    QUrl siteTarget() const;
    QUrl mailTarget() const;

    LinkLabel *m_site = nullptr;
    LinkLabel *m_mail = nullptr;
    QPlainTextEdit *m_credits = nullptr;
    QPushButton *m_ok = nullptr;
    UrlOpener m_urlOpener;
};

// The program's one About window, built the first time it is needed: ahead
// of need by build(), or by its first showing. The owner window owns it, so
// it is the same window from then until the owner goes.
class AboutWindowSlot {
public:
    explicit AboutWindowSlot(QWidget &owner) : m_owner(owner) {}

    AboutWindow &window();
    void build() { window(); }
    bool isBuilt() const { return !m_window.isNull(); }

private:
    QWidget &m_owner;
    QPointer<AboutWindow> m_window;
};

} // namespace anketer
