#include "gui/window_metrics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace anketer {

double layoutScale()
{
    static const double scale = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
        // Steps of a quarter, as desktops offer them; never below the layout's own size.
        return std::max(1.0, std::round(dpi / 96.0 * 4.0) / 4.0);
    }();
    return scale;
}

int scaled(int pixels)
{
    return int(std::lround(pixels * layoutScale()));
}

QRect scaledRect(int left, int top, int width, int height)
{
    return QRect(scaled(left), scaled(top), scaled(width), scaled(height));
}

namespace {

// The first of the faces that the desktop has, looked up once: with a list of
// faces, every size and weight looked up its list and the fallbacks of each.
const QString &layoutFace()
{
    static const QString face = [] {
        // The faces after the first two come near its widths at these heights;
        // DejaVu Sans, the widest, is the last resort.
        // The desktop's faces are listed once; asking for each name would
        // have the font configuration look up every alias it knows of it.
        const QStringList installed = QFontDatabase::families();
        for (const char *candidate :
             {"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans Condensed", "Liberation Sans",
              "Arimo", "Arial", "DejaVu Sans"})
            if (installed.contains(QString::fromLatin1(candidate), Qt::CaseInsensitive))
                return QString::fromLatin1(candidate);
        // None of them: the desktop's own sans-serif face.
        QFont font;
        font.setStyleHint(QFont::SansSerif);
        return QFontInfo(font).family();
    }();
    return face;
}

} // namespace

QFont layoutFont(int pixelHeight, bool bold)
{
    QFont font(layoutFace());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(scaled(pixelHeight));
    font.setBold(bold);
    return font;
}

} // namespace anketer
