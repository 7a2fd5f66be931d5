#include "gui/start_up.h"

#include "gui/about_window.h"
#include "gui/dialogs.h"
#include "gui/first_paint.h"
#include "gui/main_window.h"

#include <QFileInfo>

namespace anketer {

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

void attachAboutWindow(MainWindow &window, AboutWindowSlot &about)
{
    window.setAboutWindow([&about] { about.window().showModal(); });
    // A turn of the event loop, which no exception may cross.
    whenFirstPainted(window, [&window, &about] { window.guarded([&about] { about.build(); }); });
}

} // namespace anketer
