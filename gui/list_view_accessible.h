#pragma once
// A report-style list as a screen reader meets it: a table with the list's
// name, its rows and columns counted, its column captions as the header row
// and each cell read with its column. After a row is added, changed or
// removed the list's description says so, with the new number of rows.

class QAccessibleInterface;

namespace anketer {

class ReportListView;

// The accessible interface for the list; Qt owns it once it is returned
// from an accessibility factory.
QAccessibleInterface *createListViewInterface(ReportListView *view);

} // namespace anketer
