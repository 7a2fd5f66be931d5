/*
 * Holds the latest news in one static slot and shows it from a queued call on the application
 * object, which turns it into a registered accessible notice and raises an ObjectShow event for
 * it. A refusal adds a tooltip and a status bar message, then takes the same path.
 */
#include "gui/announcement.h"

#include "gui/accessible_part.h"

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

// Kept as an id, not a pointer, so a notice Qt has already dropped is looked up as null; 0 means
// none.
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
    // Cleared before the early return: left set after the widget died, it would stop every later
    // announcement from being queued.
    news.queued = false;
    QWidget *where = news.where;
    if (!where)
        return;
    forgetNotice();
    auto *notice = new WidgetNotice(where, news.text);
    shownNotice = QAccessible::registerAccessibleInterface(notice);
    // The notice goes with its widget.
    QObject::connect(where, &QObject::destroyed, [id = shownNotice] {
        // Connections of earlier notices stay on the widget. If it showed ids 5 and 6, both
        // lambdas run when it goes, and just the one holding 6 deletes.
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
    // The call already queued reads the slot when it runs, so it picks up the new text.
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
