#include "gui/announcement.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

namespace anketer {

namespace {

// The news as a notification of a widget. It is not one of the widget's
// children: it exists only to be shown to the screen reader, which reads its
// name. A new one is made for each piece of news, so that no screen reader
// reads a name it kept from the last one.
class Notice final : public QAccessibleInterface {
public:
    Notice(QWidget *where, QString text) : m_where(where), m_text(std::move(text)) {}

    bool isValid() const override { return m_where; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_where ? m_where->window()->windowHandle() : nullptr;
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_where ? QAccessible::queryAccessibleInterface(m_where.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && m_where ? m_text : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        return m_where ? QRect(m_where->mapToGlobal(QPoint(0, 0)), m_where->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    QPointer<QWidget> m_where;
    QString m_text;
};

QAccessible::Id shownNotice = 0;

struct Pending {
    QPointer<QWidget> where;
    QString text;
    bool queued = false;
};

Pending &pending()
{
    static Pending news;
    return news;
}

void forgetNotice()
{
    if (shownNotice != 0 && QAccessible::accessibleInterface(shownNotice))
        QAccessible::deleteAccessibleInterface(shownNotice);
    shownNotice = 0;
}

void showPending()
{
    Pending &news = pending();
    news.queued = false;
    QWidget *where = news.where;
    if (!where)
        return;
    forgetNotice();
    auto *notice = new Notice(where, news.text);
    shownNotice = QAccessible::registerAccessibleInterface(notice);
    // The notice goes with its widget.
    QObject::connect(where, &QObject::destroyed, [id = shownNotice] {
        if (id == shownNotice)
            forgetNotice();
    });
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace

void announce(QWidget *where, const QString &text)
{
    if (!where || text.isEmpty())
        return;
    Pending &news = pending();
    news.where = where;
    news.text = text;
    if (news.queued)
        return;
    news.queued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), showPending, Qt::QueuedConnection);
}

void showRefusal(QWidget *field, const QString &why)
{
    if (!field)
        return;
    // Shown at once, and again once the focus has settled: a tooltip closes
    // when the focus moves, as it does when Tab leaves a refused date.
    const auto showTip = [shown = QPointer<QWidget>(field), why] {
        if (shown && shown->isVisible())
            QToolTip::showText(shown->mapToGlobal(QPoint(0, shown->height())), why, shown);
    };
    showTip();
    QMetaObject::invokeMethod(field, showTip, Qt::QueuedConnection);
    if (auto *window = qobject_cast<QMainWindow *>(field->window()))
        if (QStatusBar *bar = window->findChild<QStatusBar *>())
            bar->showMessage(why);
    announce(field, why);
}

QAccessibleInterface *lastAnnouncement()
{
    return shownNotice != 0 ? QAccessible::accessibleInterface(shownNotice) : nullptr;
}

} // namespace anketer
