#pragma once

#include "model/catalogue.h"

#include <QLineEdit>

namespace anketer {

class CaptionLabel;

// A text box with its caption label beside (left) or above it. The label is a
// sibling in the same container and follows the box's place and enabled state.
class LabeledEdit final : public QLineEdit {
    Q_OBJECT
public:
    LabeledEdit(const QString &caption, LabelPosition position, QWidget *parent);

    CaptionLabel *editLabel() const { return m_label; }
    LabelPosition labelPosition() const { return m_position; }
    // Places the label by the box; the box's move and resize events do it too,
    // but a hidden box gets those only when it is first shown.
    void placeLabel();
    // Where the caret is drawn, in the box's coordinates.
    QRect caretRect() const { return cursorRect(); }

protected:
    void changeEvent(QEvent *event) override;
    // Reached by the keyboard or by the program, the box selects its whole
    // text, so that typing replaces it; a mouse click places the caret.
    void focusInEvent(QFocusEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CaptionLabel *m_label;
    LabelPosition m_position;
};

} // namespace anketer
