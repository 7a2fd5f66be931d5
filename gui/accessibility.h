#pragma once
// What a screen reader reads of the windows: every control a user can reach
// is named by the text a sighted user reads next to it, and a field's hint is
// its description. Nothing shown and no key changes.

#include <QString>

namespace anketer {

class TfmAbout;
class TfmSchengenAgreement;

// Names and describes the main window's controls and announces page changes
// on the page tabs. Call once its components are built.
void describeForScreenReaders(TfmSchengenAgreement &window);

// The accessible name of the component at index in component order: its
// label, qualified by its group or person where the label repeats on its
// page; a list button's command and list; a list's caption. Empty for a
// component that a user does not reach.
QString accessibleNameOf(int index);

} // namespace anketer
