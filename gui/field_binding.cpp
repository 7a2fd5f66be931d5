/*
 * Keeps widgets and fields equal in both directions without letting one direction set off the
 * other. A user's edit goes from the widget's signal through the error guard to the field's
 * setter; a change in the model arrives through the observer methods and is put into the widget.
 * Both directions share the counter m_showing: while it is above zero, widget signals count as
 * echoes of the model and are dropped. Row changes raise it in the announcing call and lower it in
 * the finishing one, so the model must send these in pairs.
 */
#include "gui/field_binding.h"

#include "gui/caption_label.h"
#include "gui/date_picker.h"
#include "gui/labeled_edit.h"
#include "gui/list_model.h"
#include "gui/list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QSpinBox>

namespace anketer {

// Raises the counter for one scope, also when the scope is left by an exception. A count is needed
// because scopes nest: showValue on a list view makes it 1, showSelection inside makes it 2, and
// leaving that returns it to 1, still blocking. A plain flag would be cleared too early.
class FieldBinding::Showing {
public:
    explicit Showing(FieldBinding &binding) : m_binding(binding) { ++m_binding.m_showing; }
    ~Showing() { --m_binding.m_showing; }
    Showing(const Showing &) = delete;
    Showing &operator=(const Showing &) = delete;

private:
    FieldBinding &m_binding;
};

namespace {

// Gives nullptr when the field has no widget or its widget is not a list view; the row methods
// then only keep the count.
EntryListModel *modelOf(const FieldWidgets &window, const Field &list)
{
    auto *view = qobject_cast<ReportListView *>(window.widgetOf(list));
    return view ? view->entryModel() : nullptr;
}

} // namespace

FieldBinding::FieldBinding(FieldWidgets &window, Questionnaire &questionnaire)
    : m_window(window), m_questionnaire(questionnaire)
{
    for (int i = 0; i < m_questionnaire.componentCount(); ++i)
        connectEditor(m_questionnaire.component(i));
    m_questionnaire.addObserver(this);
}

FieldBinding::~FieldBinding()
{
    m_questionnaire.removeObserver(this);
}

void FieldBinding::detach()
{
    // This increment has no matching decrement, so later Showing scopes move the count between 1
    // and 2 and it never gets back to 0, which keeps widget signals blocked.
    ++m_showing;
    m_questionnaire.removeObserver(this);
}

void FieldBinding::writeBack(Field &field, const std::function<void()> &edit)
{
    if (m_showing > 0)
        return;
    // The setter may call back into valueChanged while it runs; that raises the count only for the
    // time of showing.
    m_window.guarded(edit);
    // A refused edit leaves the field as it was; the widget shows that again.
    showValue(field);
}

// A field whose widget is not built yet matches no branch and stays unconnected until bindBuilt.
// The widget is also the context of its connection, which therefore ends with it. A new kind of
// editor needs a branch both here and in showValue.
void FieldBinding::connectEditor(Field &field)
{
    QWidget *widget = m_window.widgetOf(field);
    Field *f = &field;
    if (auto *edit = qobject_cast<LabeledEdit *>(widget)) {
        // textEdited, like clicked on the check box below, is sent for user actions only. The
        // date, index, value and selection signals also fire when code sets the widget, so those
        // rely on the count.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, f](const QString &text) {
            writeBack(*f, [f, text] { f->setText(text); });
        });
    } else if (auto *picker = qobject_cast<DatePicker *>(widget)) {
        QObject::connect(picker, &QDateEdit::dateChanged, picker,
                         [this, f](QDate day) { writeBack(*f, [f, day] { f->setDay(day); }); });
    } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        QObject::connect(box, &QCheckBox::clicked, box, [this, f](bool checked) {
            writeBack(*f, [f, checked] { f->setChecked(checked); });
        });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this, f](int index) {
            writeBack(*f, [f, index] { f->setItemIndex(index); });
        });
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, f](int value) {
            writeBack(*f, [f, value] { f->setSpinValue(value); });
        });
    } else if (auto *view = qobject_cast<ReportListView *>(widget)) {
        // The connection belongs to the selection model the view has now. The view must have its
        // model already, and a later setModel would bring a new selection model without this
        // connection.
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                         [this, f, view] {
                             if (m_showing > 0)
                                 return;
                             const int row = view->selectedRow();
                             // Each row's change is an event of its own: each
                             // failure reaches its own error box, in order.
                             m_window.guarded([this, f, row] {
                                 f->setSelectedIndex(row, [this](const std::function<void()> &e) {
                                     m_window.guarded(e);
                                 });
                             });
                             showSelection(*f);
                         });
    }
}

void FieldBinding::showAll()
{
    for (int i = 0; i < m_questionnaire.componentCount(); ++i)
        showField(m_questionnaire.component(i));
}

// Pass each component once, and only if its widget was missing before: a second connectEditor
// would add a second connection, and each edit would be written twice.
void FieldBinding::bindBuilt(const std::vector<int> &components)
{
    for (const int i : components) {
        Field &field = m_questionnaire.component(i);
        connectEditor(field);
        showField(field);
    }
}

void FieldBinding::showField(Field &field)
{
    showValue(field);
    enabledChanged(field);
    if (qobject_cast<CaptionLabel *>(m_window.widgetOf(field)))
        captionChanged(field);
}

void FieldBinding::showValue(Field &field)
{
    Showing showing(*this);
    QWidget *widget = m_window.widgetOf(field);
    if (auto *edit = qobject_cast<LabeledEdit *>(widget)) {
        const QString text = field.text();
        // While the user types, the field usually holds the same text already. Setting it again
        // would move the cursor to the end and clear the undo history.
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *picker = qobject_cast<DatePicker *>(widget)) {
        if (picker->date() != field.day())
            picker->setDate(field.day());
    } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        box->setChecked(field.checked());
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->setCurrentIndex(field.itemIndex());
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        spin->setValue(field.spinValue());
    } else if (qobject_cast<ReportListView *>(widget)) {
        showSelection(field);
    }
}

void FieldBinding::showSelection(Field &list)
{
    Showing showing(*this);
    if (auto *view = qobject_cast<ReportListView *>(m_window.widgetOf(list)))
        view->selectRow(int(list.selectedIndex()));
}

void FieldBinding::valueChanged(Field &field)
{
    showValue(field);
}

void FieldBinding::enabledChanged(Field &field)
{
    if (QWidget *widget = m_window.widgetOf(field))
        widget->setEnabled(field.enabled());
}

void FieldBinding::captionChanged(Field &field)
{
    auto *label = qobject_cast<CaptionLabel *>(m_window.widgetOf(field));
    if (!label)
        return;
    label->setCaption(field.caption());
    // The name header is as wide as its text.
    if (field.entry().width < 0)
        label->resize(label->textSize().width(), label->height());
}

void FieldBinding::rowsAboutToBeInserted(Field &list, qsizetype first, qsizetype last)
{
    // A Showing object cannot span two calls, so the count is raised by hand here and lowered in
    // rowsInserted.
    ++m_showing;
    if (EntryListModel *model = modelOf(m_window, list))
        model->rowsAboutToBeInserted(first, last);
}

void FieldBinding::rowsInserted(Field &list, qsizetype, qsizetype)
{
    if (EntryListModel *model = modelOf(m_window, list))
        model->rowsInserted();
    // Lowered only after the view has handled the new rows, so that selection signals sent
    // meanwhile are not taken for the user's.
    --m_showing;
}

void FieldBinding::rowChanged(Field &list, qsizetype row)
{
    Showing showing(*this);
    if (EntryListModel *model = modelOf(m_window, list))
        model->rowChanged(row);
}

void FieldBinding::rowAboutToBeRemoved(Field &list, qsizetype row)
{
    ++m_showing;
    if (EntryListModel *model = modelOf(m_window, list))
        model->rowAboutToBeRemoved(row);
}

void FieldBinding::rowRemoved(Field &list, qsizetype)
{
    if (EntryListModel *model = modelOf(m_window, list))
        model->rowRemoved();
    --m_showing;
    // Any row the view moved to during the removal was not written back, so the view is set again
    // from the field's own selected index.
    showSelection(list);
}

void FieldBinding::rowsAboutToBeReset(Field &list)
{
    ++m_showing;
    if (EntryListModel *model = modelOf(m_window, list))
        model->rowsAboutToBeReset();
}

void FieldBinding::rowsReset(Field &list)
{
    if (EntryListModel *model = modelOf(m_window, list))
        model->rowsReset();
    --m_showing;
    // A model reset clears the view's selection without the field knowing, so the field's
    // selection is put back here.
    showSelection(list);
}

void FieldBinding::selectionChanged(Field &list)
{
    showSelection(list);
}

} // namespace anketer
