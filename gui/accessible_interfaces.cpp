#include "gui/accessible_interfaces.h"

#include "gui/caption_label.h"
#include "gui/date_picker.h"
#include "gui/labeled_edit.h"
#include "gui/link_label.h"
#include "gui/list_view.h"
#include "gui/list_view_accessible.h"
#include "gui/page_control.h"
#include "model/catalogue.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace anketer {

namespace {

// A text's attributes as one run over the whole text, none of its own: an
// empty run at the offset, as Qt reports it, cuts the last letter off in a
// screen reader, or reads the text twice.
QString wholeRun(int offset, int count, int *startOffset, int *endOffset)
{
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

QAccessibleInterface *interfaceOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// A caption drawn by the window: a label, and the label of the field it
// names (a labelled edit's box, or the control its accelerator focuses).
class CaptionLabelInterface final : public QAccessibleWidget {
public:
    explicit CaptionLabelInterface(CaptionLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->shownText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            if (QAccessibleInterface *field = interfaceOf(labelledField()))
                relations.append({field, QAccessible::Labelled});
        return relations;
    }

private:
    CaptionLabel *label() const { return static_cast<CaptionLabel *>(widget()); }

    QWidget *labelledField() const
    {
        QWidget *container = label()->parentWidget();
        if (!container)
            return nullptr;
        for (auto *edit : container->findChildren<LabeledEdit *>(Qt::FindDirectChildrenOnly))
            if (edit->editLabel() == label())
                return edit;
        const int target = focusTargetOf(indexOf(label()->objectName().toLatin1()));
        if (target < 0)
            return nullptr;
        return label()->window()->findChild<QWidget *>(
            QString::fromLatin1(catalogue()[std::size_t(target)].name));
    }
};

// The page control: a list of page tabs; each tab holds its page.
class PageTabListInterface final : public QAccessibleWidget {
public:
    explicit PageTabListInterface(PageControl *pages)
        : QAccessibleWidget(pages, QAccessible::PageTabList)
    {
    }

    int childCount() const override { return pages()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < pages()->count() ? interfaceOf(pages()->tabButton(index))
                                                      : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; child && i < pages()->count(); ++i)
            if (child->object() == pages()->tabButton(i))
                return i;
        return -1;
    }

private:
    PageControl *pages() const { return static_cast<PageControl *>(widget()); }
};

PageControl *pageControlOf(const QWidget *widget)
{
    return qobject_cast<PageControl *>(widget->parentWidget());
}

// A tab of the page control: selected while its page is shown; pressing it
// asks the window to show its page, as a click does.
class PageTabInterface final : public QAccessibleWidget {
public:
    explicit PageTabInterface(QToolButton *tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && tab()->accessibleName().isEmpty())
            return withoutAccelerator(tab()->text());
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = tab()->isChecked();
        return state;
    }

    int childCount() const override { return page() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? interfaceOf(page()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && page() && child->object() == page() ? 0 : -1;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            tab()->click();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QToolButton *tab() const { return static_cast<QToolButton *>(widget()); }
    QWidget *page() const
    {
        const PageControl *pages = pageControlOf(tab());
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabButton(i) == tab())
                return pages->page(i);
        return nullptr;
    }
};

// A page: the content of its tab.
class PageInterface final : public QAccessibleWidget {
public:
    explicit PageInterface(QWidget *page) : QAccessibleWidget(page, QAccessible::Pane) {}

    QAccessibleInterface *parent() const override
    {
        const PageControl *pages = pageControlOf(widget());
        return interfaceOf(pages->tabButton(pages->indexOf(widget())));
    }
};

// The text of a control that a screen reader reads but cannot select or
// point into: no selection to change, no character geometry, one attribute
// run over the whole text.
class ShownTextInterface : public QAccessibleTextInterface {
public:
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        return wholeRun(offset, characterCount(), startOffset, endOffset);
    }
};

// A drop-down list without typing, called by its accessible name where it has
// one (Qt calls it by its current item on this platform). The item chosen is
// its value and, read-only, its text, which is where a screen reader looks for
// what a drop-down list shows.
class DropDownListInterface final : public QAccessibleWidget, public ShownTextInterface {
public:
    explicit DropDownListInterface(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return combo()->accessibleName().isEmpty() ? combo()->currentText()
                                                       : combo()->accessibleName();
        case QAccessible::Value:
            return combo()->currentText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        return state;
    }

    // The list of choices that drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? interfaceOf(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // The text of the item chosen: read only, without a cursor, and selected
    // as a whole, as the item is. A screen reader reads a new text that is
    // selected as it comes, and so hears a new choice of the closed list.
    QString text(int startOffset, int endOffset) const override
    {
        return combo()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(combo()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return combo()->currentText().isEmpty() ? 0 : 1; }
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = index == 0 ? characterCount() : 0;
    }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
};

// A text box. Qt's own interface reports its text attributes as empty runs
// (start and end at the offset asked), from which a screen reader makes runs
// that end one letter short, and so reads a value without its last letter or
// twice. This one reports the whole text as one run; the rest is what Qt's
// says of a line edit. Edits made through it go in as typing does.
class TextBoxInterface final : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
public:
    explicit TextBoxInterface(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && edit()->echoMode() == QLineEdit::Normal)
            return edit()->text();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString &text) override
    {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        replaceText(0, characterCount(), text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        if (edit()->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        state.selectableText = true;
        return state;
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    // Measured from the caret, which the box keeps where it is drawn.
    QRect characterRect(int offset) const override
    {
        const QString text = shown();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(edit()->font());
        const int caret = edit()->cursorPosition();
        const int left = caretLeft() + metrics.horizontalAdvance(text.left(offset)) -
                         metrics.horizontalAdvance(text.left(caret));
        const QRect box(left, 0, metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
        const QRect inside(box.translated(0, (edit()->height() - metrics.height()) / 2));
        return QRect(edit()->mapToGlobal(inside.topLeft()), inside.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inside = edit()->mapFromGlobal(point);
        return edit()->rect().contains(inside) ? edit()->cursorPositionAt(inside) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        return wholeRun(offset, characterCount(), startOffset, endOffset);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        if (edit()->isReadOnly() || startOffset >= endOffset)
            return;
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->del();
    }
    void insertText(int offset, const QString &text) override
    {
        if (edit()->isReadOnly())
            return;
        edit()->setCursorPosition(offset);
        edit()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (edit()->isReadOnly())
            return;
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text);
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
    QString shown() const
    {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
    }
    int caretLeft() const
    {
        // The caret's rectangle is the box's to give; its text margin and
        // scrolling are in it. Without one, the text starts at the left.
        const auto *labeled = qobject_cast<const LabeledEdit *>(edit());
        return labeled ? labeled->caretRect().center().x() : edit()->contentsRect().left();
    }
};

// A date box. Its value is the date it shows, as text and, for a screen
// reader that compares values to tell a change, as the date's day number (Qt
// reports 0 for every date, so a second step reads nothing). Its text is one
// attribute run.
class DateBoxInterface final : public QAccessibleWidget,
                               public QAccessibleValueInterface,
                               public ShownTextInterface {
public:
    explicit DateBoxInterface(DatePicker *box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? shown() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    QVariant currentValue() const override { return box()->date().toJulianDay(); }
    void setCurrentValue(const QVariant &value) override
    {
        box()->setDate(QDate::fromJulianDay(value.toLongLong()));
    }
    QVariant maximumValue() const override { return box()->maximumDate().toJulianDay(); }
    QVariant minimumValue() const override { return box()->minimumDate().toJulianDay(); }
    QVariant minimumStepSize() const override { return 1; }

    QString text(int startOffset, int endOffset) const override
    {
        return startOffset > endOffset ? QString()
                                       : shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }

private:
    DatePicker *box() const { return static_cast<DatePicker *>(widget()); }
    QLineEdit *edit() const { return box()->findChild<QLineEdit *>(); }
    QString shown() const { return edit() ? edit()->text() : box()->text(); }
};

// The drop-down calendar of a date box, called "Календарь". It is read as one
// date that steps, as its arrow keys step it: its value is the date under its
// cursor, its text that date in words (day, month, year and weekday). Qt reads
// it as a table of weeks, whose current cell keeps the focus while the
// calendar is hidden and steals a screen reader's place whenever the date box
// changes its date.
class CalendarInterface final : public QAccessibleWidget,
                                public QAccessibleValueInterface,
                                public ShownTextInterface {
public:
    CalendarInterface(QWidget *view, QCalendarWidget *calendar)
        : QAccessibleWidget(view, QAccessible::SpinBox), m_calendar(calendar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return QStringLiteral("Календарь");
        case QAccessible::Value:
            return words();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
    // The days are not children: the calendar is read by its date.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QVariant currentValue() const override { return date().toJulianDay(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (m_calendar)
            m_calendar->setSelectedDate(QDate::fromJulianDay(value.toLongLong()));
    }
    QVariant maximumValue() const override
    {
        return m_calendar ? m_calendar->maximumDate().toJulianDay() : 0;
    }
    QVariant minimumValue() const override
    {
        return m_calendar ? m_calendar->minimumDate().toJulianDay() : 0;
    }
    QVariant minimumStepSize() const override { return 1; }

    QString text(int startOffset, int endOffset) const override
    {
        return startOffset > endOffset ? QString()
                                       : words().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(words().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }

private:
    QDate date() const { return m_calendar ? m_calendar->selectedDate() : QDate(); }
    QString words() const
    {
        const QDate shown = date();
        return shown.isValid()
                   ? QLocale(QLocale::Russian).toString(shown, QStringLiteral("d MMMM yyyy, dddd"))
                   : QString();
    }

    QPointer<QCalendarWidget> m_calendar;
};

// A link of the About window: its description is its target; pressing it
// follows the link, as a click does.
class LinkInterface final : public QAccessibleWidget {
public:
    explicit LinkInterface(LinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && link()->accessibleName().isEmpty())
            return link()->text();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            Q_EMIT link()->clicked();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    LinkLabel *link() const { return static_cast<LinkLabel *>(widget()); }
};

QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    // Asked once per class of the object's ancestry, most derived first; each
    // interface answers for its own class only, so Qt's serve everything else.
    if (className == QLatin1String(CaptionLabel::staticMetaObject.className()))
        return new CaptionLabelInterface(static_cast<CaptionLabel *>(object));
    if (className == QLatin1String(PageControl::staticMetaObject.className()))
        return new PageTabListInterface(static_cast<PageControl *>(object));
    if (className == QLatin1String(LabeledEdit::staticMetaObject.className()))
        return new TextBoxInterface(static_cast<LabeledEdit *>(object));
    if (className == QLatin1String(DatePicker::staticMetaObject.className()))
        return new DateBoxInterface(static_cast<DatePicker *>(object));
    if (className == QLatin1String("QCalendarView")) {
        auto *view = qobject_cast<QWidget *>(object);
        auto *calendar = view ? qobject_cast<QCalendarWidget *>(view->parentWidget()) : nullptr;
        if (calendar) {
            // Each move of the open calendar is a new value, read as it comes.
            QObject::connect(calendar, &QCalendarWidget::selectionChanged, view, [view, calendar] {
                if (!view->isVisible())
                    return;
                QAccessibleValueChangeEvent event(view, calendar->selectedDate().toJulianDay());
                QAccessible::updateAccessibility(&event);
            });
            return new CalendarInterface(view, calendar);
        }
    }
    if (className == QLatin1String(ReportListView::staticMetaObject.className()))
        return createListViewInterface(static_cast<ReportListView *>(object));
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()))
        return new LinkInterface(static_cast<LinkLabel *>(object));
    if (className == QLatin1String("QToolButton")) {
        auto *tab = qobject_cast<QToolButton *>(object);
        if (tab && pageControlOf(tab))
            return new PageTabInterface(tab);
    }
    if (className == QLatin1String("QWidget") && object->isWidgetType()) {
        auto *page = static_cast<QWidget *>(object);
        if (const PageControl *pages = pageControlOf(page); pages && pages->indexOf(page) >= 0)
            return new PageInterface(page);
    }
    if (className == QLatin1String("QComboBox")) {
        auto *combo = qobject_cast<QComboBox *>(object);
        if (combo && !combo->isEditable())
            return new DropDownListInterface(combo);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace anketer
