#pragma once
// A report-style list as a screen reader meets it: a table with the list's
// name, its rows and columns counted, its column captions as the header row
// and each cell read with its column. After a row is added, changed or
// removed a notification says so, with the new number of rows.

class QAccessibleInterface;

namespace anketer {

class ReportListView;

// The accessible interface for the list; Qt owns it once it is returned
// from an accessibility factory.
QAccessibleInterface *createListViewInterface(ReportListView *view);

// Tells the screen reader the list's last row change (lastRowChange()) by a
// notification of the list that appears with that text: a screen reader
// speaks a notification wherever the focus is, while a description change it
// speaks only of the focused control. The notification is an accessible
// object only, nothing is drawn.
void announceRowChange(ReportListView *view);

// The notification last shown for the list, or null; it lives until the next
// one is shown or the list goes.
QAccessibleInterface *rowChangeNotice(ReportListView *view);

} // namespace anketer
