#pragma once
// Accessible objects that stand for a part of a widget, or for news about
// it, rather than for a widget of their own: they have no children and no
// object, their window and parent are the widget's, and nothing can be set on
// them.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace anketer {

// A childless part of widget.
class AccessiblePart : public QAccessibleInterface {
public:
    explicit AccessiblePart(QWidget *widget) : m_widget(widget) {}

    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_widget ? m_widget->window()->windowHandle() : nullptr;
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
        return m_widget ? QAccessible::queryAccessibleInterface(m_widget.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    QPointer<QWidget> m_widget;
};

// News about widget as a notification of it. It is not one of the widget's
// children: it exists only to be shown to the screen reader, which reads its
// name. A new one is made for each piece of news, so that no screen reader
// reads a name it kept from the last one.
class WidgetNotice final : public AccessiblePart {
public:
    WidgetNotice(QWidget *widget, QString text) : AccessiblePart(widget), m_text(std::move(text)) {}

    bool isValid() const override { return m_widget; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && m_widget ? m_text : QString();
    }
    QRect rect() const override
    {
        return m_widget ? QRect(m_widget->mapToGlobal(QPoint(0, 0)), m_widget->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    QString m_text;
};

} // namespace anketer
