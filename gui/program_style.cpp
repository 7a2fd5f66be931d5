/*
 * Hands out the toolbar extension button's picture as an icon without a picture yet, while
 * requests for other pictures go straight to QProxyStyle. The icon's engine holds the style and
 * the picture's number; the first call that paints it, measures it or asks whether it is null
 * fetches the real icon, and later calls reuse it.
 */
#include "gui/program_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace anketer {

namespace {

// A standard picture of a style, asked of the style when first needed.
class DeferredStandardIcon final : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle *style, QStyle::StandardPixmap picture)
        : m_style(style), m_picture(picture)
    {
    }

    // The copy takes along a picture already fetched, so the style is not asked again.
    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }
    QString key() const override { return QStringLiteral("anketer.deferred"); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }

private:
    // A style destroyed before the first use gives an empty icon, and that answer is kept too.
    const QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_style ? m_style->standardIcon(m_picture) : QIcon();
        return *m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_picture;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap picture, const QStyleOption *option,
                                 const QWidget *widget) const
{
    // The engine must ask baseStyle(), not this style, which would answer with another deferred
    // icon without end. QIcon owns the engine.
    if (picture == SP_ToolBarHorizontalExtensionButton)
        return QIcon(new DeferredStandardIcon(baseStyle(), picture));
    return QProxyStyle::standardIcon(picture, option, widget);
}

} // namespace anketer
