// The program's style draws as the desktop's own: the menu bar's overflow
// picture, read later than the style's own would be, is the same picture.

#include "gui/program_style.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace anketer {
namespace {

TEST(ProgramStyle, StandardPicturesAreTheDesktopStylesOwn)
{
    ProgramStyle style;
    const QStyle *own = style.baseStyle();
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_DialogOkButton,
          QStyle::SP_MessageBoxCritical}) {
        const QIcon icon = style.standardIcon(picture);
        const QIcon expected = own->standardIcon(picture);
        ASSERT_FALSE(icon.isNull()) << picture;
        for (const int side : {8, 16, 32}) {
            const QSize size(side, side);
            EXPECT_EQ(icon.actualSize(size), expected.actualSize(size)) << picture << " " << side;
            EXPECT_EQ(icon.pixmap(size).toImage(), expected.pixmap(size).toImage())
                << picture << " " << side;
            EXPECT_EQ(icon.pixmap(size, QIcon::Disabled).toImage(),
                      expected.pixmap(size, QIcon::Disabled).toImage())
                << picture << " " << side << " disabled";
        }
    }
}

} // namespace
} // namespace anketer
