#pragma once
// Work that waits for a window's first paint: what the user does not see at
// once is done after the window is on the screen, not before.

#include <QWidget>

#include <functional>

namespace anketer {

// Runs then once, from the event loop, as soon as window has been painted for
// the first time (the paint of its whole tree is done by then). What is given
// for one window runs in the order given, one in each turn of the loop.
void whenFirstPainted(QWidget &window, std::function<void()> then);

} // namespace anketer
