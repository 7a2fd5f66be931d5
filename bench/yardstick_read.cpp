// The yardstick for the tool's check: a minimal Qt Core program that only
// reads a file into memory and prints its size.

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    QTextStream(stdout) << bytes.size() << " bytes\n";
    return 0;
}
