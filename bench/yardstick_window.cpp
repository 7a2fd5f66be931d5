// The yardstick for start-up: a minimal Qt Widgets program with one window,
// which quits as soon as the window has been shown and painted.

#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Anketer"));
    window.resize(772, 446);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
