#include "pictures.h"

#include "resources.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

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
    const QString path = picturePath(name);
    QIcon icon;
    // 16 x 16 is the buttons' size; 32 x 32 serves screens at twice the density.
    for (const int side : {16, 32}) {
        const QImage normal = renderSvg(path, QSize(side, side),
                                        QImage::Format_ARGB32_Premultiplied, Qt::transparent);
        icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(disabledLook(normal)), QIcon::Disabled);
    }
    return icon;
}

QIcon programIcon()
{
    initResources();
    const QString path = picturePath("anketer");
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(renderSvg(
            path, QSize(side, side), QImage::Format_ARGB32_Premultiplied, Qt::transparent)));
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
