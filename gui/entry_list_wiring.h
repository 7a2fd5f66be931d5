#pragma once
// The entry lists' buttons and keys, bound to the model's entry lists by
// walking the catalogue: a button with a list command runs it on the list view
// beside it; a key on a list view goes to its list.

#include <vector>

class QObject;

namespace anketer {

class EntryLists;
class ErrorGuard;

// Binds the buttons and list views among components (the window's, in
// component order) to lists; each command runs inside guard. The
// connections last as long as context.
void connectEntryLists(QObject &context, const std::vector<QObject *> &components,
                       EntryLists &lists, ErrorGuard &guard);

} // namespace anketer
