#pragma once
// Joins the window's widgets to the fields of the model, both ways: every
// change of a field (value, enabled state, caption, list rows, selection) is
// shown by its widget, and every edit the user makes in a widget goes back
// through the field's setter, inside the window's error guard.

#include "model/questionnaire.h"

#include <functional>
#include <vector>

class QWidget;

namespace anketer {

// What the binding sees of the window: the widget that shows each field and
// the error guard that the user's edits run in.
class FieldWidgets {
public:
    // The widget of a field; nullptr for a component without one.
    virtual QWidget *widgetOf(const Field &field) const = 0;
    virtual void guarded(const std::function<void()> &handler) = 0;

protected:
    ~FieldWidgets() = default;
};

class FieldBinding final : public FieldObserver {
public:
    FieldBinding(FieldWidgets &window, Questionnaire &questionnaire);
    ~FieldBinding() override;
    FieldBinding(const FieldBinding &) = delete;
    FieldBinding &operator=(const FieldBinding &) = delete;

    // Shows every field as it stands.
    void showAll();
    // Joins the fields whose widgets were built after the binding (the
    // components at these indices), and shows them as they stand.
    void bindBuilt(const std::vector<int> &components);
    // From now on nothing is shown or written back: the window is going.
    void detach();

    void valueChanged(Field &field) override;
    void enabledChanged(Field &field) override;
    void captionChanged(Field &field) override;
    void rowsAboutToBeInserted(Field &list, qsizetype first, qsizetype last) override;
    void rowsInserted(Field &list, qsizetype first, qsizetype last) override;
    void rowChanged(Field &list, qsizetype row) override;
    void rowAboutToBeRemoved(Field &list, qsizetype row) override;
    void rowRemoved(Field &list, qsizetype row) override;
    void rowsAboutToBeReset(Field &list) override;
    void rowsReset(Field &list) override;
    void selectionChanged(Field &list) override;

private:
    // While the model changes a widget, the widget's own signals are not
    // written back (a view also adjusts its selection while rows go away).
    class Showing;

    void connectEditor(Field &field);
    void writeBack(Field &field, const std::function<void()> &edit);
    void showField(Field &field);
    void showValue(Field &field);
    void showSelection(Field &list);

    FieldWidgets &m_window;
    Questionnaire &m_questionnaire;
    int m_showing = 0;
};

} // namespace anketer
