/*
 * Draws and measures a caption from its raw text, leaving the "&" to Qt's mnemonic flag, while
 * shownText() and accelerator() interpret the mark for callers. The measured size is cached on
 * first use, and changes of caption, mark mode or font pass through textChanged() to discard it.
 */
#include "gui/caption_label.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace anketer {

QChar acceleratorOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        // Skips both characters of the pair: in "A&&B &C" the second "&" would otherwise mark B,
        // but the result is C. A lone "&" at the end marks nothing.
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

CaptionLabel::CaptionLabel(const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    setFocusPolicy(Qt::NoFocus);
}

void CaptionLabel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    textChanged();
    // A screen reader keeps what it read: tell it the text has changed.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void CaptionLabel::setShowAccelerator(bool show)
{
    m_showAccelerator = show;
    textChanged();
}

void CaptionLabel::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    // Repainting is enough: textSize() measures without wrapping, so the cached size still holds.
    update();
}

QChar CaptionLabel::accelerator() const
{
    return m_showAccelerator ? acceleratorOf(m_caption) : QChar();
}

QString CaptionLabel::shownText() const
{
    return m_showAccelerator ? withoutAccelerator(m_caption) : m_caption;
}

int CaptionLabel::textFlags() const
{
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (m_showAccelerator)
        flags |= Qt::TextShowMnemonic;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QSize CaptionLabel::textSize() const
{
    if (!m_textSize)
        m_textSize = fontMetrics().size(m_showAccelerator ? Qt::TextShowMnemonic : 0, m_caption);
    return *m_textSize;
}

void CaptionLabel::textChanged()
{
    m_textSize.reset();
    // Makes a layout ask for sizeHint() again, which measures anew because the cache was just
    // emptied.
    updateGeometry();
    update();
}

void CaptionLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        textChanged();
    QWidget::changeEvent(event);
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), textFlags(), palette(), isEnabled(), m_caption,
                          QPalette::WindowText);
}

} // namespace anketer
