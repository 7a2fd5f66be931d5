// The entry lists' buttons and keys, bound to the handlers of the model's
// entry lists.

#include "model/entry_lists.h"
#include "gui/list_view.h"
#include "gui/main_window.h"

#include <QAbstractButton>

namespace anketer {

void TfmSchengenAgreement::connectEntryLists()
{
    EntryLists *lists = &m_questionnaire.entryLists();
    using Click = void (EntryLists::*)();
    const struct {
        const char *button;
        Click click;
    } buttons[] = {
        {"bbChildAdd", &EntryLists::bbChildAddClick},
        {"bbChildDelete", &EntryLists::bbChildDeleteClick},
        {"bbChildEdit", &EntryLists::bbChildEditClick},
        {"bbBrotherAdd", &EntryLists::bbBrotherAddClick},
        {"bbBrotherDelete", &EntryLists::bbBrotherDeleteClick},
        {"bbBrotherEdit", &EntryLists::bbBrotherEditClick},
        {"bbFriendAdd", &EntryLists::bbFriendAddClick},
        {"bbFriendDelete", &EntryLists::bbFriendDeleteClick},
        {"bbFriendEdit", &EntryLists::bbFriendEditClick},
        {"bbCountryAdd", &EntryLists::bbCountryAddClick},
        {"bbCountryDelete", &EntryLists::bbCountryDeleteClick},
        {"bbCountryEdit", &EntryLists::bbCountryEditClick},
    };
    for (const auto &binding : buttons) {
        const Click click = binding.click;
        connect(component<QAbstractButton>(binding.button), &QAbstractButton::clicked, this,
                [this, lists, click] { guarded([lists, click] { (lists->*click)(); }); });
    }

    using KeyDown = void (EntryLists::*)(int, Qt::KeyboardModifiers);
    const struct {
        const char *list;
        KeyDown keyDown;
    } keys[] = {
        {"lvChildren", &EntryLists::lvChildrenKeyDown},
        {"lvBrothers", &EntryLists::lvBrothersKeyDown},
        {"lvFriends", &EntryLists::lvFriendsKeyDown},
        {"lvCountries", &EntryLists::lvCountriesKeyDown},
    };
    for (const auto &binding : keys) {
        const KeyDown keyDown = binding.keyDown;
        connect(component<ReportListView>(binding.list), &ReportListView::keyDown, this,
                [this, lists, keyDown](int key, Qt::KeyboardModifiers modifiers) {
                    guarded(
                        [lists, keyDown, key, modifiers] { (lists->*keyDown)(key, modifiers); });
                });
    }
}

} // namespace anketer
