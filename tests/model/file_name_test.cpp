// File names as bytes: every name comes back to its own bytes, undecodable
// bytes are shown as escapes, and a name a file dialog mangled is refused.

#include "model/document_file.h"
#include "model/file_name.h"
#include "store/errors.h"
#include "store/visible_text.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace anketer;

namespace {

TEST(FileName, EveryNameComesBackToItsBytesAndShowsReadably)
{
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"plain.sha", QStringLiteral("plain.sha")},
        {"\xd0\xb0\xd0\xbd\xd0\xba\xd0\xb5\xd1\x82\xd0\xb0.sha", QStringLiteral("анкета.sha")},
        {"\xe0\xed\xea\xe5\xf2\xe0.sha", QStringLiteral("\\xe0\\xed\\xea\\xe5\\xf2\\xe0.sha")},
        {"cut \xd0", QStringLiteral("cut \\xd0")},
        {"overlong \xc0\xaf", QStringLiteral("overlong \\xc0\\xaf")},
        {"surrogate \xed\xa0\x80", QStringLiteral("surrogate \\xed\\xa0\\x80")},
        {"emoji \xf0\x9f\x98\x80", QStringLiteral("emoji \U0001F600")},
        // A pair whose low half lies among the marks of undecoded bytes.
        {"skull \xf0\x9f\x92\x80", QStringLiteral("skull \U0001F480")},
        {"del \x7f c1 \xc2\x98", QStringLiteral("del \\x7f c1 \\x98")},
        // Marks that would turn the direction of the rest of the message.
        {"evil\xe2\x80\xaetxt.sha", QStringLiteral("evil\\u202etxt.sha")},
        {"\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9", QStringLiteral("\\u202a\\u2066\\u2069")},
        {"tab\there\\", QStringLiteral("tab\\x09here\\\\")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const QString name = fileNameFromNative(c.bytes);
        EXPECT_EQ(nativeFileName(name), c.bytes);
        EXPECT_EQ(visibleText(name), c.shown);
    }
}

// A name chosen in a file dialog that holds U+FFFD may stand for bytes the
// dialog could not show: no file is made or looked for under it. Typed on a
// command line it is a name like any other.
TEST(FileName, ANameWithAReplacementCharacterIsRefusedOnlyFromADialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mangled = dir.filePath(QStringLiteral("\uFFFD\uFFFD.sha"));
    const auto messageOf = [](auto &&action) {
        try {
            action();
        } catch (const Exception &error) {
            return error.message();
        }
        return QStringLiteral("no error");
    };
    const QString cannotShow = QStringLiteral("\"%1\". Its name holds bytes that the file "
                                              "dialog cannot show")
                                   .arg(mangled);
    EXPECT_EQ(messageOf([&] { checkChosenName(mangled, true); }),
              QStringLiteral("Cannot create file ") + cannotShow);
    EXPECT_EQ(messageOf([&] { checkChosenName(mangled, false); }),
              QStringLiteral("Cannot open file ") + cannotShow);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(messageOf([&] { readQuestionnaireFile(mangled); }),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(mangled));

    writeFileAtomically(mangled, "DCDSv1.0_<N:C=D>\r\n");
    EXPECT_EQ(readQuestionnaireFile(mangled), "DCDSv1.0_<N:C=D>\r\n");
    // The file of that very name exists now: the dialog's choice leads to it.
    EXPECT_EQ(messageOf([&] { checkChosenName(mangled, false); }), QStringLiteral("no error"));
}

} // namespace
