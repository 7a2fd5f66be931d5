// The drawn pictures: every button picture exists in both looks and is its
// own, the program icon comes in the desktop's sizes, the photo is opaque.
#include "resources/pictures.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace anketer;

namespace {

// The ButtonPictures tests that need an existing picture loop over this list, so a new button
// picture is covered only once its name is added here.
const char *const ButtonNames[] = {"new",  "open", "save", "saveas", "about", "close",
                                   "back", "next", "add",  "delete", "edit"};

QImage look(const QIcon &icon, QIcon::Mode mode)
{
    // One fixed pixel format makes the alpha and colour reads comparable between icons, and the
    // raw bytes too.
    return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts every pixel that is not fully transparent, so faint smoothed edges count as much as solid
// ones.
int visiblePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// Grey means equal red, green and blue. Fully transparent pixels are skipped, so an empty image
// passes as grey; callers must check separately that something is drawn.
bool isGrey(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 0 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)))
                return false;
        }
    return true;
}

} // namespace

TEST(ButtonPictures, EachHasANormalAndADisabledLook)
{
    for (const char *name : ButtonNames) {
        const QIcon icon = buttonPicture(name);
        ASSERT_FALSE(icon.isNull()) << name;
        const QImage normal = look(icon, QIcon::Normal);
        const QImage disabled = look(icon, QIcon::Disabled);
        EXPECT_EQ(normal.size(), QSize(16, 16)) << name;
        EXPECT_EQ(disabled.size(), QSize(16, 16)) << name;
        // Something is drawn, but not a solid square.
        EXPECT_GT(visiblePixels(normal), 16) << name;
        // 256 is 16 × 16, every pixel of the square.
        EXPECT_LT(visiblePixels(normal), 256) << name;
        EXPECT_FALSE(isGrey(normal)) << name << " has colour";
        EXPECT_TRUE(isGrey(disabled)) << name << " disabled is grey";
        // Alpha is compared exactly, so the disabled look may change colours but not the outline
        // or its smoothing. This also rules out an empty disabled picture, which isGrey alone
        // would accept.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(qAlpha(disabled.pixel(x, y)), qAlpha(normal.pixel(x, y)))
                    << name << ": the disabled look keeps the shape, at " << x << "," << y;
    }
}

TEST(ButtonPictures, AllElevenAreDistinct)
{
    QSet<QByteArray> seen;
    for (const char *name : ButtonNames) {
        const QImage normal = look(buttonPicture(name), QIcon::Normal);
        // The bytes are copied, so the entry in the set outlives the image. At 4 bytes a pixel a
        // row takes 64 bytes with no padding, and the whole key is 1024 bytes.
        const QByteArray bytes(reinterpret_cast<const char *>(normal.constBits()),
                               normal.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << name << " looks like another picture";
        seen.insert(bytes);
    }
}

TEST(ButtonPictures, UnknownNamesGiveNoPicture)
{
    for (const char *name : {"", "New", "print", "../anketer", "photo", "anketer"})
        EXPECT_TRUE(buttonPicture(name).isNull()) << name;
    // A null pointer must be accepted like an unknown name and give a null icon.
    EXPECT_TRUE(buttonPicture(nullptr).isNull());
}

TEST(ProgramIcon, ComesInTheDesktopSizes)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The size must be listed by the icon itself; a pixmap of that size could also come from
        // scaling down a larger one.
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        EXPECT_EQ(image.size(), QSize(side, side)) << side;
        // At least a quarter must be covered: more than 64 pixels at 16, more than 16384 at 256.
        EXPECT_GT(visiblePixels(image.convertToFormat(QImage::Format_ARGB32)), side * side / 4)
            << side;
    }
}

TEST(AboutPhoto, IsAnOpaqueIllustrationOfTheRightSize)
{
    const QImage photo = aboutPhoto().toImage();
    ASSERT_EQ(photo.size(), QSize(120, 140));
    EXPECT_FALSE(photo.hasAlphaChannel());
    QSet<QRgb> colours;
    // Every fourth pixel each way gives 30 × 35 = 1050 samples, plenty to find more than 50
    // colours.
    for (int y = 0; y < photo.height(); y += 4)
        for (int x = 0; x < photo.width(); x += 4)
            colours.insert(photo.pixel(x, y));
    EXPECT_GT(colours.size(), 50) << "a picture, not a flat fill";
}

// The sizes drawn at build time and one drawn from the SVG when asked for (a
// screen at 1.25 times the density) look alike: the same picture, scaled.
TEST(ButtonPictures, ASizeNotDrawnAtBuildTimeIsDrawnFromTheSvg)
{
    for (const char *name : ButtonNames) {
        const QIcon icon = buttonPicture(name);
        const QImage built =
            icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn =
            icon.pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
        // QIcon may return a pixmap smaller than asked for, so the exact size shows that 20 was
        // really delivered.
        ASSERT_EQ(drawn.size(), QSize(20, 20)) << name;
        EXPECT_GT(visiblePixels(drawn), visiblePixels(built)) << name << " is drawn larger";
        EXPECT_FALSE(isGrey(drawn)) << name << " has colour";
        // Scaled down to 16, it covers nearly what the build-time drawing does.
        const QImage scaled = drawn.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Counts pixels that are mostly opaque in one image and not in the other. Smoothing shifts
        // the edges a little, so up to 39 of 256 may differ; colours are not compared.
        int differing = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                differing +=
                    (qAlpha(scaled.pixel(x, y)) > 127) != (qAlpha(built.pixel(x, y)) > 127);
        EXPECT_LT(differing, 40) << name;
    }
}
