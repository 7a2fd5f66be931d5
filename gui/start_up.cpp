#include "gui/start_up.h"

#include "gui/about_window.h"
#include "gui/dialogs.h"
#include "gui/first_paint.h"
#include "gui/main_window.h"
#include "model/component_name.h"

#include "store/visible_text.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>

#include <memory>

namespace anketer {

namespace {

// Runs the pending open at the first input to the window, before the input.
class InputBeforeOpen final : public QObject {
public:
    InputBeforeOpen(QWidget &window, std::function<void()> open)
        : QObject(&window), m_window(window), m_open(std::move(open))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (auto *widget = qobject_cast<QWidget *>(watched);
                widget && widget->window() == &m_window)
                m_open();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget &m_window;
    std::function<void()> m_open;
};

} // namespace

bool openAtStart(MainWindow &window, const QString &path)
{
    // The open dialog hands over a full path; a name given on the command line
    // is taken relative to the folder the program was started in.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    window.openDialog().setFileName(fullPath);
    bool opened = false;
    window.guarded([&] {
        window.openFile(fullPath);
        opened = true;
    });
    return opened;
}

void openWhenShown(MainWindow &window, const QString &path)
{
    auto *bar = window.component<QStatusBar>("sbInfo"_component);
    const QString opening = QStringLiteral("Открывается файл \"%1\"…")
                                .arg(visibleText(QFileInfo(path).absoluteFilePath()));
    if (bar)
        bar->showMessage(opening);
    auto gate = std::make_shared<QPointer<InputBeforeOpen>>();
    const auto open = [&window, path, bar, opening, gate] {
        if (gate->isNull())
            return; // opened already
        (*gate)->deleteLater();
        qApp->removeEventFilter(gate->data());
        gate->clear();
        if (bar && bar->currentMessage() == opening)
            bar->clearMessage();
        openAtStart(window, path);
    };
    *gate = new InputBeforeOpen(window, open);
    whenFirstPainted(window, open);
}

void attachAboutWindow(MainWindow &window, AboutWindowSlot &about)
{
    window.setAboutWindow([&about] { about.window().showModal(); });
    // A turn of the event loop, which no exception may cross.
    whenFirstPainted(window, [&window, &about] { window.guarded([&about] { about.build(); }); });
}

} // namespace anketer
