#pragma once
// What tests may reach of the questionnaire's plumbing: its bulk update and
// the handler of list changes, which a test may take over from the entry lists.

#include "model/questionnaire.h"

#include <utility>

namespace anketer {

class QuestionnaireTestAccess {
public:
    using BulkUpdate = Questionnaire::BulkUpdate;
    using ListChangeHook = Questionnaire::ListChangeHook;

    static bool inBulkUpdate(const Questionnaire &q) { return q.inBulkUpdate(); }
    // An empty hook gives the changes back to the entry lists.
    static void setListChangeHook(Questionnaire &q, ListChangeHook hook)
    {
        q.m_listChangeHook = std::move(hook);
    }
    static const ListChangeHook &listChangeHook(const Questionnaire &q)
    {
        return q.m_listChangeHook;
    }
    // List changes go nowhere: no copy-back into the editors.
    static void silenceListChanges(Questionnaire &q)
    {
        setListChangeHook(q, [](Field &, qsizetype, ItemChange) {});
    }
};

} // namespace anketer
