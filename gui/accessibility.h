#pragma once
// What a screen reader reads of the windows: every control a user can reach
// is named by the text a sighted user reads next to it, and a field's hint is
// its description. Nothing shown and no key changes.

#include <QString>

#include <vector>

class QObject;

namespace anketer {

class AboutWindow;
class PageControl;

// Names and describes the main window's controls (its components, in
// component order) and announces page changes on the tabs of its pages. Call
// once every component is built.
void describeForScreenReaders(const std::vector<QObject *> &components, const PageControl &pages);

// The accessible names of the components in component order: a field's
// label, qualified by its group or person where the label repeats on its
// page; a button's hint, or for a list's button its command and list; a
// list's caption. Empty for the components that are not named so.
std::vector<QString> accessibleNames();

} // namespace anketer
