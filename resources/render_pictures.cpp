// Build-time tool: renders the program's SVG pictures at the sizes the window
// shows them and writes them as a C++ source of premultiplied ARGB pixels
// (see resources/prerendered_picture.h), so that start-up draws no SVG.
//
//   render_pictures OUT.cpp SVGDIR NAME:SIDE[,SIDE...]...

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_pictures OUT.cpp SVGDIR NAME:SIDE[,SIDE...]...\n");
        return 2;
    }
    QByteArray arrays;
    QByteArray table;
    int count = 0;
    for (int i = 3; i < argc; ++i) {
        const QStringList parts = QString::fromLocal8Bit(argv[i]).split(u':');
        const QString name = parts.value(0);
        QSvgRenderer renderer(
            QStringLiteral("%1/%2.svg").arg(QString::fromLocal8Bit(argv[2]), name));
        // "open:16,32" splits into a name and a size list; the count is tested here because
        // parts[1] is indexed below.
        if (parts.size() != 2 || !renderer.isValid()) {
            std::fprintf(stderr, "render_pictures: cannot read %s\n", argv[i]);
            return 1;
        }
        for (const QString &sideText : parts[1].split(u',')) {
            // toInt gives 0 for text that is no number, so the range test refuses that too.
            const int side = sideText.toInt();
            if (side <= 0 || side > 1024) {
                std::fprintf(stderr, "render_pictures: bad size in %s\n", argv[i]);
                return 2;
            }
            // As the program draws an SVG: antialiased on a transparent ground.
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels.
            image.fill(Qt::transparent);
            {
                // The inner block ends the painter before the pixels are read.
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                renderer.render(&painter);
            }
            // Numbered across all arguments, so one picture at two sizes gets two names, such as
            // pixels0 and pixels1.
            const QByteArray array = QStringLiteral("pixels%1").arg(count).toLatin1();
            arrays += "const quint32 " + array + "[] = {";
            for (int y = 0; y < side; ++y) {
                // Each pixel is written as eight hex digits: ff00 becomes 0x0000ff00.
                const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
                for (int x = 0; x < side; ++x)
                    arrays += (x % 8 == 0 ? "\n    0x" : " 0x") +
                              QByteArray::number(line[x], 16).rightJustified(8, '0') + ',';
            }
            arrays += "\n};\n";
            table += "    {\"" + name.toLatin1() + "\", " + QByteArray::number(side) + ", " +
                     array + "},\n";
            ++count;
        }
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    // The arrays must precede the table that points to them. The included header's extern
    // declarations give the two constants external linkage, which const alone would not.
    const QByteArray source =
        "// Generated at build time by render_pictures from the SVG pictures.\n"
        "#include \"resources/prerendered_picture.h\"\n\n"
        "namespace anketer {\nnamespace {\n" +
        arrays + "} // namespace\n\nconst PrerenderedPicture prerenderedPictures[] = {\n" + table +
        "};\nconst int prerenderedPictureCount = " + QByteArray::number(count) +
        ";\n} // namespace anketer\n";
    if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size()) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
