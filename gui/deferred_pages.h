#pragma once
// Pages 2 to 8 are built after the window is on the screen: the first paint
// waits only for page 1 and what lies around the pages.

namespace anketer {

class MainWindow;

// The page, numbered from 0, whose contents the component at index (in
// component order) belongs to; -1 for a page itself and for everything
// outside the pages.
int pageHolding(int index);

// Builds the window's remaining pages one in each turn of the event loop,
// starting once the window has been painted for the first time, and then
// completes the window.
void buildPagesInIdleTime(MainWindow &window);

} // namespace anketer
