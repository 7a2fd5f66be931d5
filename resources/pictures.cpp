#include "resources/pictures.h"

#include "resources/resources.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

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

QImage renderSvg(const QString &path, QSize size, QImage::Format format, QColor background)
{
    QSvgRenderer renderer(path);
    QImage image(size, format);
    image.fill(background);
    if (!renderer.isValid())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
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
    PictureEngine(QString path, QList<int> sides, bool hasDisabledLook)
        : m_path(std::move(path)), m_sides(std::move(sides)), m_hasDisabledLook(hasDisabledLook)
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
            const QImage normal = renderSvg(m_path, QSize(side, side),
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
    QString m_path;
    QList<int> m_sides;
    bool m_hasDisabledLook;
    QHash<int, QPixmap> m_rendered;
};

constexpr std::array buttonNames{"new",  "open", "save", "saveas", "about", "close",
                                 "back", "next", "add",  "delete", "edit"};

bool isButtonName(const char *name)
{
    if (name == nullptr)
        return false;
    for (const char *known : buttonNames)
        if (std::strcmp(known, name) == 0)
            return true;
    return false;
}

} // namespace

QIcon buttonPicture(const char *name)
{
    initResources();
    if (!isButtonName(name))
        return {};
    // 16 x 16 is the buttons' size; 32 x 32 serves screens at twice the density.
    return QIcon(new PictureEngine(picturePath(name), {16, 32}, true));
}

QIcon programIcon()
{
    initResources();
    static const QIcon icon(
        new PictureEngine(picturePath("anketer"), {16, 22, 24, 32, 48, 64, 128, 256}, false));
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
