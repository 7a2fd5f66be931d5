#pragma once
// How the window's check boxes and buttons show their captions.

class QAbstractButton;
class QCheckBox;

namespace anketer {

// Where a wider face than the layout's makes a check box's caption longer than
// the box, the letters are set a little closer until it fits; nothing moves.
void fitCaption(QCheckBox *box);

// Buttons keep the "&" of their caption underlined but register no shortcut.
void dropMnemonicShortcut(QAbstractButton *button);

} // namespace anketer
