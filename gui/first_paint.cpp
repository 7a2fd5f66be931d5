#include "gui/first_paint.h"

#include <QEvent>
#include <QTimer>

#include <vector>

namespace anketer {

namespace {

class FirstPaintWatcher final : public QObject {
    Q_OBJECT
public:
    explicit FirstPaintWatcher(QWidget &window) : QObject(&window)
    {
        window.installEventFilter(this);
    }

    void add(std::function<void()> then) { m_waiting.push_back(std::move(then)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The window's paint comes before its children's, all in one pass;
            // a queued call runs once the pass is done.
            runNextLater();
        }
        return false;
    }

private:
    // One function a turn of the event loop, so that input and a quit get
    // their turn in between.
    void runNextLater()
    {
        QTimer::singleShot(0, this, [this] {
            if (m_waiting.empty()) {
                // Off the window, so that a later wait starts a watcher of its own.
                setParent(nullptr);
                deleteLater();
                return;
            }
            const std::function<void()> then = std::move(m_waiting.front());
            m_waiting.erase(m_waiting.begin());
            runNextLater();
            then();
        });
    }

    std::vector<std::function<void()>> m_waiting;
};

} // namespace

void whenFirstPainted(QWidget &window, std::function<void()> then)
{
    auto *watcher = window.findChild<FirstPaintWatcher *>(QString(), Qt::FindDirectChildrenOnly);
    if (!watcher)
        watcher = new FirstPaintWatcher(window);
    watcher->add(std::move(then));
}

} // namespace anketer

#include "first_paint.moc"
