#include "gui/first_paint.h"

#include <QEvent>
#include <QTimer>

namespace anketer {

namespace {

class FirstPaintWatcher final : public QObject {
public:
    FirstPaintWatcher(QWidget &window, std::function<void()> then)
        : QObject(&window), m_then(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The window's paint comes before its children's, all in one pass;
            // a queued call runs once the pass is done.
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> then = std::move(m_then);
                deleteLater();
                then();
            });
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

void whenFirstPainted(QWidget &window, std::function<void()> then)
{
    new FirstPaintWatcher(window, std::move(then));
}

} // namespace anketer
