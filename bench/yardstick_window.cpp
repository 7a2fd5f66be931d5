// The yardstick for start-up: a minimal Qt Widgets program with one window,
// which quits as soon as the window has been painted.

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <utility>

namespace {

class Window final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!std::exchange(m_painted, true))
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window(QStringLiteral("Anketer"));
    window.resize(772, 446);
    window.show();
    return app.exec();
}
