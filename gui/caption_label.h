#pragma once
// A label that draws its caption with the accelerator letter ("&") underlined
// but registers no shortcut of its own: the window decides which control an
// Alt+letter press reaches. It greys out with its enabled state.

#include "model/catalogue.h"

#include <QChar>
#include <QString>
#include <QWidget>

#include <optional>

namespace anketer {

// The letter that "&" marks in a caption, upper-cased; a null QChar when none
// is marked ("&&" is a literal ampersand).
QChar acceleratorOf(const QString &caption);
// The caption as shown is withoutAccelerator(caption), in model/catalogue.h.

class CaptionLabel final : public QWidget {
    Q_OBJECT
public:
    explicit CaptionLabel(const QString &caption, QWidget *parent = nullptr);

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Whether "&" marks a letter (labels) or is shown as it is (the name header).
    void setShowAccelerator(bool show);
    void setWordWrap(bool wrap);
    QChar accelerator() const;
    // The caption as shown: without the accelerator marks.
    QString shownText() const;

    // The size of the caption's text in the label's font.
    QSize textSize() const;
    QSize sizeHint() const override { return textSize(); }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int textFlags() const;
    // The caption, its accelerator marks or the font changed: measure again.
    void textChanged();

    QString m_caption;
    bool m_showAccelerator = true;
    bool m_wordWrap = false;
    // Laying out the text is what measuring costs; the size is kept until the
    // text or the font changes.
    mutable std::optional<QSize> m_textSize;
};

} // namespace anketer
