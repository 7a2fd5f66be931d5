#pragma once
// The questionnaire model: the main window's components with their values
// and the rules that need no window (New, Open, Save, the dependent fields,
// the name header, the entry lists). The window, the command-line tool, the
// tests and the fuzzer all work on this one model.

#include "model/field.h"
#include "store/component.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace anketer {

class EntryLists;

// What a view of the model is told. List notifications come in pairs so that
// a Qt item model can wrap them (begin/end). During a bulk update (Open) the
// rows of a list are reported once, as a reset, when the update ends.
class FieldObserver {
public:
    virtual ~FieldObserver() = default;
    virtual void valueChanged(Field &) {}   // text, date, spin value, check, combo index
    virtual void enabledChanged(Field &) {}
    virtual void captionChanged(Field &) {}
    virtual void rowsAboutToBeInserted(Field &, qsizetype /*first*/, qsizetype /*last*/) {}
    virtual void rowsInserted(Field &, qsizetype /*first*/, qsizetype /*last*/) {}
    virtual void rowChanged(Field &, qsizetype /*row*/) {}
    virtual void rowAboutToBeRemoved(Field &, qsizetype /*row*/) {}
    virtual void rowRemoved(Field &, qsizetype /*row*/) {}
    virtual void rowsAboutToBeReset(Field &) {}
    virtual void rowsReset(Field &) {}
    virtual void selectionChanged(Field &) {}
};

// What only a window can do for the model's handlers. The headless default
// answers every question with Yes and moves no focus.
class UserInterface {
public:
    virtual ~UserInterface() = default;
    // A modal Yes/No question with the question icon; true for Yes.
    virtual bool askYesNo(const QString &text, const QString &caption) = 0;
    // The same question about one thing, which about describes (a list's
    // row): a screen reader reads it with the question.
    virtual bool askYesNoAbout(const QString &text, const QString &caption, const QString &about)
    {
        (void)about;
        return askYesNo(text, caption);
    }
    virtual void setFocusTo(Field &field) = 0;
};

// A questionnaire starts as the program does: New has run without a question.
class Questionnaire final : public ComponentOwner, private FieldEvents {
public:
    Questionnaire();
    ~Questionnaire() override;
    Questionnaire(const Questionnaire &) = delete;
    Questionnaire &operator=(const Questionnaire &) = delete;

    // ComponentOwner
    int componentCount() const override;
    Field &component(int index) override;
    const Field &component(int index) const;
    Field *findComponent(QByteArrayView name) override;

    // A component that the program knows by name; throws EComponentError if absent.
    Field &field(QByteArrayView name);
    const Field &field(QByteArrayView name) const;

    void addObserver(FieldObserver *observer);
    void removeObserver(FieldObserver *observer);
    void setUserInterface(UserInterface *ui); // nullptr: the headless default
    UserInterface &ui();

    // New without a question: reset by DocumentTag, then EntryEditorTag, item 0
    // of cbxFamilyStatus, the three dependency rules. Pages and focus are the window's.
    void newQuestionnaire();

    // Open, all or nothing: checks the whole file first, then runs New and loads
    // it into a questionnaire of its own, which takes the place of this one's
    // content only once it is whole; the observers then hear of what changed.
    // On any error, std::bad_alloc included, the questionnaire is unchanged and
    // the error is thrown. Returns the records read. saved, when given,
    // receives the bytes Save would write of the content opened, made before
    // it takes this one's place, so that it cannot fail after.
    qint64 openBytes(QByteArrayView bytes, QByteArray *saved = nullptr);

    // The bytes Save writes.
    QByteArray saveBytes();

    // The four entry lists of this questionnaire; their handlers run on each list's changes.
    EntryLists &entryLists() { return *m_entryLists; }

    // Handlers that need no window.
    void chbxArmyClick();
    void chbxFatherDeadClick();
    void chbxMotherDeadClick();
    void lbedSurnameChange();

private:
    friend class QuestionnaireTestAccess;

    // FieldEvents: dispatches to the handlers bound to the event and to observers.
    void fieldTextChanged(Field &field) override;
    void fieldClicked(Field &field) override;
    void fieldValueChanged(Field &field) override;
    void listItemChanged(Field &list, qsizetype row, ItemChange change) override;
    bool inBulkUpdate() const override { return m_bulkDepth > 0; }
    void markRowsDirty(Field &list) override
    {
        // Rows come in runs of one list, so most calls name the list marked last.
        if (&list != m_lastMarked)
            addDirtyList(list);
    }
    const std::vector<FieldObserver *> &observers() const override { return m_observers; }

    class BulkUpdate {
    public:
        explicit BulkUpdate(Questionnaire &q);
        ~BulkUpdate();
        BulkUpdate(const BulkUpdate &) = delete;
        BulkUpdate &operator=(const BulkUpdate &) = delete;

    private:
        Questionnaire &m_q;
    };

    // Tests put their own handler of list changes in place of the entry lists'.
    using ListChangeHook = std::function<void(Field &list, qsizetype row, ItemChange change)>;

    void takeContentOf(Questionnaire &loaded);
    void swapContent(Questionnaire &other) noexcept;
    void showChangesFrom(const Questionnaire &other);
    void addDirtyList(Field &list);
    void endBulkUpdate();

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<FieldObserver *> m_observers;
    UserInterface *m_ui = nullptr;
    std::unique_ptr<UserInterface> m_headlessUi;
    int m_bulkDepth = 0;
    std::vector<Field *> m_dirtyLists;
    Field *m_lastMarked = nullptr;
    ListChangeHook m_listChangeHook;
    std::unique_ptr<EntryLists> m_entryLists;
};

} // namespace anketer
