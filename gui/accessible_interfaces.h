#pragma once
// Accessible interfaces for the window's own kinds of control, where what Qt
// infers from the widget would mislead a screen reader: caption labels are
// labels of their fields, the page control is a list of page tabs, links are
// links, a drop-down list is called by its name rather than its item, and a
// report-style list is a table.

namespace anketer {

// Registers the interfaces with Qt once; later calls do nothing. Call before
// the widgets are built, as Qt keeps the first interface made for a widget.
void installAccessibleInterfaces();

} // namespace anketer
