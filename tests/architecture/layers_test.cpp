// Every include that names a layer ("model/field.h") is one its folder may
// use by the layer table of ARCHITECTURE.md. The build already refuses most
// upward includes (a target sees only the include roots of what it links);
// this reads the sources themselves, so that the table and the code agree.
// And every component name that the program's code spells is checked when
// compiling ("lbedJob"_component), the catalogue's own table aside.

#include "model/catalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using Layers = std::map<QString, std::set<QString>>;

const QString SourceDir = QStringLiteral(ANKETER_SOURCE_DIR);

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// The rows "| `layer/` | holds | may use |" of the table: each layer with the
// layers named in its last column.
Layers layerTable()
{
    Layers layers;
    static const QRegularExpression row(QStringLiteral("^\\| `([a-z]+)/` \\|.*\\|([^|]*)\\|\\s*$"),
                                        QRegularExpression::MultilineOption);
    static const QRegularExpression layer(QStringLiteral("`([a-z]+)/`"));
    const QString text = readText(SourceDir + QStringLiteral("/ARCHITECTURE.md"));
    for (auto rows = row.globalMatch(text); rows.hasNext();) {
        const QRegularExpressionMatch match = rows.next();
        std::set<QString> &uses = layers[match.captured(1)];
        for (auto names = layer.globalMatch(match.captured(2)); names.hasNext();)
            uses.insert(names.next().captured(1));
    }
    return layers;
}

// What the files of a folder may include: a layer its own folder and what the
// table gives it; the tests of a layer that too and the test folders; the
// shared fixtures and this test the model; the benchmarks and the fuzz
// targets the libraries they measure.
std::set<QString> allowedFor(const QString &relativePath, const Layers &layers)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    const QString top = parts.first();
    const auto ownWithUses = [&](const QString &name) {
        std::set<QString> allowed{name};
        if (const auto found = layers.find(name); found != layers.end())
            allowed.insert(found->second.begin(), found->second.end());
        return allowed;
    };
    if (top == u"tests") {
        const QString folder = parts.size() > 2 ? parts.at(1) : QString();
        std::set<QString> allowed = ownWithUses(folder);
        if (folder == u"support" || folder == u"architecture")
            allowed = ownWithUses(QStringLiteral("model"));
        allowed.erase(folder);
        allowed.insert(QStringLiteral("tests"));
        if (layers.count(folder))
            allowed.insert(folder);
        return allowed;
    }
    if (top == u"bench")
        return {QStringLiteral("bench"), QStringLiteral("store"), QStringLiteral("model"),
                QStringLiteral("export"), QStringLiteral("gui")};
    // The fuzz targets reach every reader of outside input: the loader, the
    // JSON and command lines of both programs, the printable copy.
    if (top == u"fuzz")
        return {QStringLiteral("store"), QStringLiteral("model"), QStringLiteral("export"),
                QStringLiteral("cli"), QStringLiteral("app")};
    return ownWithUses(top);
}

TEST(LayersTest, TheTableNamesEveryLayer)
{
    const Layers layers = layerTable();
    for (const char *name : {"store", "model", "export", "resources", "gui", "cli", "app"})
        EXPECT_EQ(layers.count(QString::fromLatin1(name)), 1u) << name;
    EXPECT_EQ(layers.at(QStringLiteral("store")), std::set<QString>{});
    EXPECT_EQ(layers.at(QStringLiteral("model")), std::set<QString>{QStringLiteral("store")});
}

TEST(LayersTest, NoIncludeRunsAgainstTheTable)
{
    const Layers layers = layerTable();
    ASSERT_TRUE(QFile::exists(SourceDir + QStringLiteral("/model/field.h")));
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*\"([a-z_]+)/[^\"]*\""),
        QRegularExpression::MultilineOption);
    for (const char *folder :
         {"store", "model", "export", "resources", "gui", "cli", "app", "bench", "fuzz", "tests"}) {
        QDirIterator it(SourceDir + QLatin1Char('/') + QLatin1StringView(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(SourceDir.size() + 1);
            const std::set<QString> allowed = allowedFor(relative, layers);
            const QString text = readText(path);
            for (auto includes = include.globalMatch(text); includes.hasNext();) {
                const QRegularExpressionMatch match = includes.next();
                const QString used = match.captured(1);
                const int line = int(text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
                EXPECT_TRUE(allowed.count(used))
                    << relative.toStdString() << ":" << line << " includes \""
                    << match.captured(0).trimmed().toStdString() << "\", which "
                    << relative.section(QLatin1Char('/'), 0, 0).toStdString() << "/ may not use";
            }
        }
    }
}

TEST(LayersTest, EveryComponentNameInTheCodeIsCheckedWhenCompiling)
{
    QStringList names;
    for (const anketer::CatalogueEntry &entry : anketer::catalogue())
        names.append(QRegularExpression::escape(QString::fromLatin1(entry.name)));
    // A literal of a name not followed by _component; not in a comment line.
    const QRegularExpression unchecked(
        QStringLiteral("^(?!\\s*//).*\"(%1)\"(?!_component)").arg(names.join(u'|')),
        QRegularExpression::MultilineOption);
    for (const char *folder : {"store", "model", "export", "gui", "cli", "app"}) {
        QDirIterator it(SourceDir + QLatin1Char('/') + QLatin1StringView(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(SourceDir.size() + 1);
            if (relative == u"model/catalogue_table.h")
                continue;
            const QString text = readText(path);
            for (auto found = unchecked.globalMatch(text); found.hasNext();) {
                const QRegularExpressionMatch match = found.next();
                const int line =
                    int(text.left(match.capturedStart(1)).count(QLatin1Char('\n'))) + 1;
                ADD_FAILURE() << relative.toStdString() << ":" << line << " spells \""
                              << match.captured(1).toStdString() << "\" unchecked: write \""
                              << match.captured(1).toStdString() << "\"_component";
            }
        }
    }
}

} // namespace
