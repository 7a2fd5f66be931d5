#pragma once

#include <QComboBox>

namespace anketer {

// A drop-down list whose items are 13 pixels high. Its popup list is made
// when it first opens: making it costs more than the box itself. The hidden
// list has no current item, so nothing in it claims the focus for a screen
// reader once it is closed.
class DropDownList final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;

private:
    bool m_itemsSized = false;
};

} // namespace anketer
