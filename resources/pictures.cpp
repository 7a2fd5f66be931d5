#include "resources/pictures.h"

#include "resources/prerendered_picture.h"
#include "resources/resources.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

namespace anketer {
namespace {

// The drawn pictures live in the compiled-in resources as SVG, one file each.
QString picturePath(const char *name)
{
    return QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name));
}

// The picture as drawn at build time at that size, or a null image.
QImage prerendered(const char *name, int side)
{
    for (int i = 0; i < prerenderedPictureCount; ++i) {
        const PrerenderedPicture &picture = prerenderedPictures[i];
        if (picture.side == side && std::strcmp(picture.name, name) == 0)
            return QImage(reinterpret_cast<const uchar *>(picture.pixels), side, side,
                          QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}

// Draws the SVG through Qt's SVG image plugin, loaded when first needed.
QImage renderSvg(const QString &path, QSize size, QImage::Format format, QColor background)
{
    QImage image(size, format);
    image.fill(background);
    QImageReader reader(path, "svg");
    reader.setScaledSize(size);
    const QImage drawn = reader.read();
    if (drawn.isNull())
        return image;
    QPainter painter(&image);
    painter.drawImage(0, 0, drawn);
    return image;
}

// The disabled look of a button picture: the same shape in faded greys, as a
// disabled button shows it. Black turns mid-grey, white stays white, so the
// outline still reads while the colours are gone.
QImage disabledLook(const QImage &normal)
{
    QImage image = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int grey = 128 + qGray(pixel) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel));
        }
    }
    return image;
}

// Draws a picture at a size only when a widget first asks for it, so that
// start-up renders only the few sizes the screen shows. The sizes it names are
// the ones a desktop's icon theme and the buttons use.
class PictureEngine final : public QIconEngine {
public:
    PictureEngine(const char *name, QList<int> sides, bool hasDisabledLook)
        : m_name(name), m_sides(std::move(sides)), m_hasDisabledLook(hasDisabledLook)
    {
    }

    QIconEngine *clone() const override { return new PictureEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : m_sides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // An SVG draws sharp at any size, so every size asked for is drawn as asked.
        const int side = std::max(1, std::min(size.width(), size.height()));
        const bool disabled = m_hasDisabledLook && mode == QIcon::Disabled;
        const int key = disabled ? -side : side;
        auto it = m_rendered.find(key);
        if (it == m_rendered.end()) {
            QImage normal = prerendered(m_name, side);
            if (normal.isNull())
                normal = renderSvg(picturePath(m_name), QSize(side, side),
                                   QImage::Format_ARGB32_Premultiplied, Qt::transparent);
            it = m_rendered.insert(key,
                                   QPixmap::fromImage(disabled ? disabledLook(normal) : normal));
        }
        return *it;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    const char *m_name; // one of the compiled-in pictures
    QList<int> m_sides;
    bool m_hasDisabledLook;
    QHash<int, QPixmap> m_rendered;
};

constexpr std::array buttonNames{"new",  "open", "save", "saveas", "about", "close",
                                 "back", "next", "add",  "delete", "edit"};

// The compiled-in name equal to name, or nullptr when there is none.
const char *buttonName(const char *name)
{
    if (name == nullptr)
        return nullptr;
    for (const char *known : buttonNames)
        if (std::strcmp(known, name) == 0)
            return known;
    return nullptr;
}

} // namespace

QIcon buttonPicture(const char *name)
{
    initResources();
    const char *known = buttonName(name);
    if (!known)
        return {};
    // 16 x 16 is the buttons' size; 32 x 32 serves screens at twice the density.
    return QIcon(new PictureEngine(known, {16, 32}, true));
}

QIcon programIcon()
{
    initResources();
    static const QIcon icon(
        new PictureEngine("anketer", {16, 22, 24, 32, 48, 64, 128, 256}, false));
    return icon;
}

QPixmap aboutPhoto()
{
    initResources();
    // A photo has no transparency: an opaque 24-bit picture.
    return QPixmap::fromImage(
        renderSvg(picturePath("photo"), QSize(120, 140), QImage::Format_RGB32, Qt::white));
}

} // namespace anketer
