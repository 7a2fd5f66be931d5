// Anketer: the questionnaire window and the About window.
//
//   anketer [FILE]           the window; with FILE, that questionnaire open
//   anketer --help|--version printed on standard output, no window
//
// The command line is read before the application object exists, so the help
// and the version need no display. Exit status 2 is a wrong command line.

#include "app/command_line.h"
#include "gui/about_window.h"
#include "gui/first_paint.h"
#include "gui/main_window.h"
#include "gui/program_style.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_texts_ru.h"
#include "gui/start_up.h"
#include "gui/termination_watcher.h"
#include "gui/window_slot.h"
#include "model/draft_keeper.h"
#include "model/file_name.h"
#include "model/state_folder.h"
#include "resources/pictures.h"
#include "store/console.h"
#include "store/errors.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Prints text on standard output; false when it could not be written (a full
// disk, a closed pipe).
bool print(const QString &text)
{
    try {
        anketer::standardOutput().write(text.toUtf8());
        anketer::standardOutput().finish();
    } catch (const anketer::Exception &) {
        return false;
    }
    return true;
}

QtMessageHandler previousHandler = nullptr;

// While the application object starts: Qt's fatal message there says that
// no platform could start, which without a display is all it can say.
void noDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    static const char text[] =
        "anketer: there is no display to show the window on (DISPLAY or WAYLAND_DISPLAY\n"
        "is not set, or the display cannot be reached); run it in a desktop session.\n";
    // Nothing of Qt's is safe to use here: the message goes out as it is.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, sizeof text - 1);
    std::_Exit(ExitFailure);
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(anketer::fileNameFromNative(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // A file size limit then fails the write that passes it (a save reports
    // "Stream write error" and the old file stays) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const anketer::CommandLine commandLine = anketer::readCommandLine(argumentsOf(argc, argv));
    switch (commandLine.action) {
    case anketer::CommandLine::Action::Help:
        return print(anketer::helpText()) ? 0 : ExitFailure;
    case anketer::CommandLine::Action::Version:
        return print(anketer::versionText()) ? 0 : ExitFailure;
    case anketer::CommandLine::Action::Error:
        anketer::standardError().write(QStringLiteral("anketer: %1\nTry \"anketer --help\".\n")
                                           .arg(commandLine.problem)
                                           .toUtf8());
        return ExitUsage;
    case anketer::CommandLine::Action::Run:
        break;
    }

    // Qt sees the program's name and its own options only: every other
    // argument has been read above, and a file named like one of Qt's
    // options after "--" stays a file.
    std::vector<QByteArray> qtArguments{QByteArray(argv[0])};
    for (const QString &argument : commandLine.qtArguments)
        qtArguments.push_back(argument.toLocal8Bit());
    std::vector<char *> qtArgv;
    for (QByteArray &argument : qtArguments)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArguments.size());
    // Qt ends the program when no platform starts (no display, or one that
    // cannot be reached): the user reads why, and the status is a failure.
    previousHandler = qInstallMessageHandler(noDisplay);
    QApplication application(qtArgc, qtArgv.data());
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("anketer"));
    QApplication::setApplicationVersion(QStringLiteral(ANKETER_VERSION));
    QApplication::setStyle(new anketer::ProgramStyle);
    QApplication::setWindowIcon(anketer::programIcon());
    // The interface is Russian whatever the desktop's language, so Qt's own
    // texts (Yes and No, the file dialogs) are too. Without the translation
    // they stay English, which is no reason not to start.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ru"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // The few of Qt's texts that its translation lacks, asked before it.
    anketer::QtTextsRu missingQtTexts;
    QApplication::installTranslator(&missingQtTexts);

    // The main window comes first; its creation runs New without a question.
    anketer::QtDialogs dialogs;
    anketer::MainWindow window(dialogs);
    anketer::AboutWindowSlot about(window);
    // Timing the start-up ends with the first paint, before the pages and the
    // About window that wait for it are built.
    if (qEnvironmentVariableIsSet("ANKETER_QUIT_WHEN_SHOWN"))
        anketer::whenFirstPainted(window, &QCoreApplication::quit);
    window.buildPagesInIdleTime();
    anketer::attachAboutWindow(window, about);

    // Drafts and earlier versions are kept in the user's state folder; an
    // ending asked for by a signal or the session keeps the draft first.
    window.keepCopiesIn(anketer::stateFolder());
    anketer::TerminationWatcher termination(window, [&] { window.drafts().flush(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &window,
                     [&] { window.drafts().flush(); });

    // A second window opens a step aside from the first, not exactly over it.
    const anketer::WindowSlot slot(anketer::stateFolder() + QStringLiteral("/windows"));
    // A file given opens once the window is on the screen; one that fails
    // shows its error box over the fresh questionnaire.
    if (!commandLine.file.isEmpty())
        anketer::openWhenShown(window, commandLine.file);
    window.showCentred(slot.number());
    return application.exec();
}
