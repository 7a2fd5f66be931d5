// `anketer FILE`: the questionnaire given at start is opened as Open opens a
// chosen file; a file that fails shows its error box and leaves the fresh
// questionnaire. `anketer --help`, `--version` and a wrong command line answer
// on the console without a display.

#include "gui/caption_label.h"
#include "gui/list_view.h"
#include "gui/start_up.h"
#include "gui/window_slot.h"
#include "model/draft_store.h"
#include "model/file_name.h"
#include "model/state_folder.h"
#include "store/licence.h"
#include "store/text_codec.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/half_written_save.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace anketer::testing {
namespace {

// Checks how a questionnaire named at start is opened, first inside the test process and then by
// running the built program. The fixture tests write files into a temporary folder, call
// openAtStart on the window WindowTest provides, and then compare the controls, the
// questionnaire's bytes, the current file name and the recorded dialogs. The StartUpCommandLine
// tests start the program through QProcess and judge it from outside by its exit status, its
// console output or what happens to a file. They derive nothing from the fixture, so each makes
// whatever temporary folder it needs.
class StartUpTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    // Truncate lets a test reuse a name without old bytes staying behind the new ones. A failed
    // ASSERT ends only this helper: the failure is recorded, but the calling test goes on.
    void write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    // A questionnaire with a value of each kind that shows on page 1 or in a list.
    static QByteArray filledIn()
    {
        Questionnaire q;
        q.field("lbedSurname").setText(u"Сидоров"_qs);
        q.field("lbedName").setText(u"Пётр"_qs);
        // The tick matters beyond its own value: lbedArmy is enabled only while this box is
        // checked, which the tests look at separately from the text.
        q.field("chbxArmy").setChecked(true);
        q.field("lbedArmy").setText(u"1990"_qs);
        q.field("cbxFamilyStatus").setItemIndex(2);
        // List cells are stored as Windows-1251 bytes, so the Cyrillic text is converted first,
        // while the date below is plain ASCII and needs no conversion. The sub-item lands in the
        // same row, giving one row with two columns.
        q.field("lvFriends").appendRow(toWindows1251(u"Друг", u"lvFriends"));
        q.field("lvFriends").appendSubItem("01.01.1960");
        return q.saveBytes();
    }

    // Holds after a successful open and after a failed one alike: opening at start must leave page
    // 1 in front, the first field focused, and must not go through the file dialog or ask a
    // question.
    void expectTheStartPageWithTheFocusInTheSurname()
    {
        EXPECT_EQ(window->activePageIndex(), 0);
        EXPECT_EQ(focusName(), u"lbedSurname"_qs);
        EXPECT_TRUE(dialogs.fileRequests.empty()) << "no dialog is shown";
        EXPECT_TRUE(dialogs.questions.isEmpty()) << "nothing is asked";
    }

    QTemporaryDir folder;
};

// The window is built in its own face; the desktop's stays that of every
// other window, the menus' included.
TEST_F(StartUpTest, BuildingTheWindowLeavesTheDesktopFontToTheOtherWindows)
{
    const QFont desktop = QApplication::font();
    MainWindow built(dialogs);
    EXPECT_EQ(QApplication::font(), desktop);
    EXPECT_EQ(str(built.component<QLineEdit>("lbedSurname")->font().family()),
              str(built.font().family()));
    EXPECT_NE(str(built.font().family()), str(desktop.family())) << "the test needs two faces";
    EXPECT_EQ(str(built.component<QAction>("miFile")->menu()->font().toString()),
              str(desktop.toString()));
    QMessageBox box;
    EXPECT_EQ(box.font(), desktop);
}

// Each window open at once takes the lowest slot free, and a slot whose
// window has gone is free again; the window of a later slot opens a step
// aside from the first, not exactly over it, and stays within the screen.
TEST(StartUpWindows, ASecondWindowOpensAStepAsideFromTheFirst)
{
    QTemporaryDir state;
    const QString folder = state.filePath(u"windows"_qs);
    auto first = std::make_unique<WindowSlot>(folder);
    const WindowSlot second(folder);
    EXPECT_EQ(first->number(), 0);
    EXPECT_EQ(second.number(), 1);
    first.reset();
    EXPECT_EQ(WindowSlot(folder).number(), 0);

    ScriptedDialogs dialogs;
    std::vector<QRect> placed;
    for (const int slot : {0, 1, 2, 100}) {
        MainWindow window(dialogs);
        window.showCentred(slot);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        placed.push_back(window.geometry());
        EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()))
            << "slot " << slot;
    }
    EXPECT_NE(placed[1].topLeft(), placed[0].topLeft());
    EXPECT_NE(placed[2].topLeft(), placed[1].topLeft());
    EXPECT_GE(placed[1].left(), placed[0].left());
    EXPECT_GE(placed[1].top(), placed[0].top());
}

TEST_F(StartUpTest, TheFileGivenIsShownAndBecomesTheCurrentFileName)
{
    const QString file = path(u"анкета.sha"_qs);
    write(file, filledIn());

    EXPECT_TRUE(openAtStart(*window, file));

    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    EXPECT_EQ(get<QLineEdit>("lbedSurname")->text(), u"Сидоров"_qs);
    EXPECT_EQ(get<QLineEdit>("lbedArmy")->text(), u"1990"_qs);
    EXPECT_TRUE(get("lbedArmy")->isEnabled()) << "the ticked box enables its field";
    EXPECT_EQ(get<QComboBox>("cbxFamilyStatus")->currentIndex(), 2);
    // The caption is surname, space, name, space, patronymic. The patronymic is empty here, so the
    // trailing space belongs to the expected text.
    EXPECT_EQ(get<CaptionLabel>("lbFullName")->caption(), u"Сидоров Пётр "_qs);
    const QAbstractItemModel *friends = get<ReportListView>("lvFriends")->model();
    ASSERT_EQ(friends->rowCount(), 1);
    EXPECT_EQ(friends->index(0, 0).data().toString(), u"Друг"_qs);
    EXPECT_EQ(friends->index(0, 1).data().toString(), u"01.01.1960"_qs);
    // filledIn builds the same questionnaire anew, so equal bytes show that loading lost nothing
    // and that filling the controls did not write changed values back into the model.
    EXPECT_EQ(window->questionnaire().saveBytes(), filledIn());
    EXPECT_EQ(window->currentFileName(), file);
    EXPECT_EQ(window->openDialog().fileName(), file) << "the next Open starts at the file";
    expectTheStartPageWithTheFocusInTheSurname();
}

// A file given at the start opens once the window has been painted, the
// status bar saying meanwhile which one; a key that comes before then waits
// for the open and lands in the opened questionnaire, not in the fresh one
// the file replaces.
TEST(StartUpOpen, TheFileOpensOnceShownAndInputBeforeThatWaitsForIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(u"анкета.sha"_qs);
    Questionnaire q;
    q.field("lbedSurname").setText(u"Сидоров"_qs);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(q.saveBytes()), q.saveBytes().size());
    }
    for (const bool keyFirst : {false, true}) {
        SCOPED_TRACE(keyFirst ? "a key first" : "the paint first");
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        openWhenShown(window, file);
        auto *bar = window.component<QStatusBar>("sbInfo");
        EXPECT_EQ(str(bar->currentMessage()), str(u"Открывается файл \""_qs + file + u"\"…"_qs));
        EXPECT_TRUE(window.currentFileName().isEmpty());
        auto *surname = window.component<QLineEdit>("lbedSurname");
        if (keyFirst) {
            surname->setFocus();
            QTest::keyClick(surname, Qt::Key_End);
            typeText(surname, u"а"_qs);
            EXPECT_EQ(window.currentFileName(), file);
            EXPECT_EQ(str(surname->text()), "Сидорова");
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.currentFileName() == file; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(str(window.questionnaire().field("lbedSurname").text()),
                  keyFirst ? "Сидорова" : "Сидоров");
        EXPECT_NE(bar->currentMessage(), u"Открывается файл \""_qs + file + u"\"…"_qs);
        EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    }
}

// A name in Windows-1251 bytes, as the command line hands it over: opened and
// saved again under its very bytes.
TEST_F(StartUpTest, AFileNameThatIsNoUtf8IsOpenedAndSavedUnderItsBytes)
{
    // The folder part is encoded as Qt would do it, and the last part is appended as raw bytes.
    // 0xe0 followed by 0xed is no valid UTF-8 sequence, so an ordinary decoding could not give
    // these bytes back.
    const QByteArray native = QFile::encodeName(folder.path()) + "/\xe0\xed\xea\xe5\xf2\xe0.sha";
    {
        // The file is created with the system call because QFile takes a QString and would encode
        // the name itself. O_EXCL makes the test fail if the name already exists.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray bytes = filledIn();
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    EXPECT_TRUE(openAtStart(*window, fileNameFromNative(native)));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    EXPECT_EQ(get<QLineEdit>("lbedSurname")->text(), u"Сидоров"_qs);

    get<QLineEdit>("lbedSurname")->setFocus();
    QTest::keyClicks(get<QLineEdit>("lbedSurname"), u"x"_qs);
    get<QAction>("miSave")->trigger();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << str(dialogs.errors.join(u'\n'));
    struct stat info {};
    ASSERT_EQ(::stat(native.constData(), &info), 0);
    // stat goes by the raw bytes again, so a matching size shows that Save wrote to this very file
    // and not to a new one under a re-encoded name.
    EXPECT_EQ(qint64(info.st_size), qint64(window->questionnaire().saveBytes().size()));
    // Proves that the typed letter reached the model. Without a change, the size check above would
    // also pass for a file that Save never touched.
    EXPECT_NE(window->questionnaire().saveBytes(), filledIn());
    ::unlink(native.constData()); // Qt could not remove it with the folder
}

TEST_F(StartUpTest, ARelativeNameIsTakenFromTheFolderStartedIn)
{
    write(path(u"relative.sha"_qs), filledIn());
    const QString startedIn = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // The result is kept and checked later, because the current folder belongs to the whole
    // process and has to be put back before an expectation can end the test.
    const bool opened = openAtStart(*window, u"relative.sha"_qs);
    ASSERT_TRUE(QDir::setCurrent(startedIn));

    EXPECT_TRUE(opened);
    EXPECT_EQ(get<QLineEdit>("lbedSurname")->text(), u"Сидоров"_qs);
    // A full path, as the open dialog would give: Save must not depend on the
    // folder the program happens to be in later.
    EXPECT_EQ(window->currentFileName(), QDir(folder.path()).absoluteFilePath(u"relative.sha"_qs));
}

TEST_F(StartUpTest, AFileThatFailsShowsItsErrorAndThenTheFreshQuestionnaire)
{
    // Two kinds of damage: a wrong first byte is refused as a format error, while a file short of
    // its last 5 bytes starts correctly and fails only when the reading runs out of data.
    QByteArray damagedHeader = filledIn();
    damagedHeader[0] = 'X';
    QByteArray cutShort = filledIn();
    cutShort.chop(5);
    write(path(u"header.sha"_qs), damagedHeader);
    write(path(u"short.sha"_qs), cutShort);
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"folder.sha"_qs));

    const struct {
        QString file;
        QString error;
    } cases[] = {
        {path(u"header.sha"_qs), u"Ошибка в формате входного файла (доп. код #001)"_qs},
        {path(u"short.sha"_qs), u"Stream read error."_qs},
        {path(u"missing.sha"_qs), u"Cannot open file \""_qs + path(u"missing.sha"_qs) +
                                      u"\". No such file or directory."_qs},
        {path(u"folder.sha"_qs),
         u"Cannot open file \""_qs + path(u"folder.sha"_qs) + u"\". Is a directory."_qs},
    };
    const QByteArray fresh = Questionnaire().saveBytes();
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.file));
        // Each case gets a new window, so nothing shown by the previous one can pass for the fresh
        // state. It must be active before the open, since the focus is checked afterwards.
        window = std::make_unique<MainWindow>(dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The dialogs object outlives the windows, so errors from the previous case would
        // otherwise still be in the list.
        dialogs.errors.clear();

        EXPECT_FALSE(openAtStart(*window, c.file));

        // Comparing the whole list also shows that there was exactly one error box. An entry is
        // the message, then " | ", then the box's title.
        EXPECT_EQ(dialogs.errors, QStringList{c.error + u" | "_qs + applicationTitle()});
        EXPECT_EQ(window->questionnaire().saveBytes(), fresh);
        EXPECT_EQ(get<QLineEdit>("lbedSurname")->text(), QString());
        EXPECT_EQ(get<QComboBox>("cbxFamilyStatus")->currentIndex(), 0);
        EXPECT_FALSE(get("lbedArmy")->isEnabled());
        EXPECT_EQ(get<ReportListView>("lvFriends")->model()->rowCount(), 0);
        EXPECT_EQ(window->currentFileName(), QString()) << "a failed open names no file";
        expectTheStartPageWithTheFocusInTheSurname();
    }
}

// The program run as a desktop or a shell runs it, with no display at all:
// creating the application object would end it at once, so an answer on the
// console shows that no window was attempted.
struct Console {
    // The starting values describe a failure, so a program that never ran cannot satisfy the
    // checks for a normal exit with status 0 or 2.
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString out;
    QString err;
};

Console runWithoutDisplay(const QStringList &arguments,
                          const QProcessEnvironment &more = QProcessEnvironment())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(more);
    environment.remove(u"DISPLAY"_qs);
    environment.remove(u"WAYLAND_DISPLAY"_qs);
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ANKETER_GUI), arguments);
    Console console;
    if (!program.waitForStarted(-1) || !program.waitForFinished(-1)) {
        ADD_FAILURE() << "anketer did not run: " << str(program.errorString());
        return console;
    }
    console.exitCode = program.exitCode();
    console.exitStatus = program.exitStatus();
    console.out = QString::fromUtf8(program.readAllStandardOutput());
    console.err = QString::fromUtf8(program.readAllStandardError());
    return console;
}

TEST(StartUpCommandLine, HelpAndVersionAnswerOnStandardOutput)
{
    if (QStringLiteral(ANKETER_GUI).isEmpty())
        GTEST_SKIP() << "the program was not built";
    const QString version = u"anketer (Anketer) "_qs + QStringLiteral(ANKETER_VERSION) + u'\n' +
                            QString::fromUtf8(LicenceNotice);
    const struct {
        QStringList arguments;
        bool help;
    } cases[] = {
        {{u"--help"_qs}, true},
        {{u"-h"_qs}, true},
        {{u"--version"_qs}, false},
        {{u"-v"_qs}, false},
        // Qt's own options are taken, with one dash or two, before or after the program's.
        {{u"-platform"_qs, u"offscreen"_qs, u"--help"_qs}, true},
        {{u"--version"_qs, u"--style"_qs, u"fusion"_qs, u"-reverse"_qs}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.arguments.join(u' ')));
        const Console console = runWithoutDisplay(c.arguments);
        EXPECT_EQ(console.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(console.exitCode, 0);
        EXPECT_EQ(console.err, QString());
        if (c.help) {
            EXPECT_TRUE(console.out.startsWith(u"Usage: anketer [FILE]\n"_qs)) << str(console.out);
            EXPECT_TRUE(console.out.contains(u"--version"_qs)) << str(console.out);
        } else {
            EXPECT_EQ(console.out, version);
        }
    }
}

TEST(StartUpCommandLine, AWrongCommandLineIsReportedOnStandardErrorWithStatusTwo)
{
    if (QStringLiteral(ANKETER_GUI).isEmpty())
        GTEST_SKIP() << "the program was not built";
    const QString hint = u"\nTry \"anketer --help\".\n"_qs;
    const struct {
        QStringList arguments;
        QString problem;
    } cases[] = {
        {{u"--frobnicate"_qs}, u"Unknown option 'frobnicate'."_qs},
        {{u"-x"_qs, u"a.sha"_qs}, u"Unknown option 'x'."_qs},
        // A word that is none of Qt's options is named whole.
        {{u"-platfrom"_qs, u"offscreen"_qs}, u"Unknown option 'platfrom'."_qs},
        {{u"-platform"_qs}, u"Missing value after '-platform'."_qs},
        {{u"--help"_qs, u"--frobnicate"_qs}, u"Unknown option 'frobnicate'."_qs},
        // The help and the version take nothing more, as anketer-cli's.
        {{u"--help"_qs, u"extra"_qs}, u"--help takes no arguments"_qs},
        {{u"--version"_qs, u"questionnaire.sha"_qs}, u"--version takes no arguments"_qs},
        // After "--" Qt's option is a file's name.
        {{u"--"_qs, u"-platform"_qs, u"offscreen"_qs},
         u"only one questionnaire can be opened at a time"_qs},
        {{u"a.sha"_qs, u"b.sha"_qs}, u"only one questionnaire can be opened at a time"_qs},
        {{QString()}, u"the file name is empty"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.arguments.join(u' ')));
        const Console console = runWithoutDisplay(c.arguments);
        EXPECT_EQ(console.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(console.exitCode, 2);
        EXPECT_EQ(console.out, QString());
        EXPECT_EQ(console.err, u"anketer: "_qs + c.problem + hint);
    }
}

// Without a display the program says so and fails; with Qt's option for a
// platform that needs none it starts (and quits once its window is painted).
TEST(StartUpCommandLine, NoDisplayIsToldAndAPlatformOptionIsTaken)
{
    if (QStringLiteral(ANKETER_GUI).isEmpty())
        GTEST_SKIP() << "the program was not built";
    QTemporaryDir home;
    QProcessEnvironment quiet;
    quiet.insert(u"HOME"_qs, home.path());
    quiet.insert(u"XDG_STATE_HOME"_qs, home.filePath(u"state"_qs));
    quiet.insert(u"XDG_CONFIG_HOME"_qs, home.filePath(u"config"_qs));
    quiet.insert(u"ANKETER_QUIT_WHEN_SHOWN"_qs, u"1"_qs);

    const Console none = runWithoutDisplay({}, quiet);
    EXPECT_EQ(none.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, QString());
    EXPECT_TRUE(none.err.endsWith(
        u"anketer: there is no display to show the window on (DISPLAY or WAYLAND_DISPLAY\n"
        u"is not set, or the display cannot be reached); run it in a desktop session.\n"_qs))
        << str(none.err);

    const Console offscreen = runWithoutDisplay({u"-platform"_qs, u"offscreen"_qs}, quiet);
    EXPECT_EQ(offscreen.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(offscreen.exitCode, 0) << str(offscreen.err);
    EXPECT_FALSE(offscreen.err.contains(u"Unknown option"_qs)) << str(offscreen.err);
}

// A file size limit, with the signal's default action, fails the write that
// passes it: both programs report the lost output with status 1 instead of
// being ended by the signal.
// `anketer FILE` through the program's own main opens FILE. What shows it
// from outside: FILE was left half-written by a save cut short, and only an
// Open of FILE puts its old bytes back.
TEST(StartUpCommandLine, TheProgramOpensTheFileGiven)
{
    if (QStringLiteral(ANKETER_GUI).isEmpty())
        GTEST_SKIP() << "the program was not built";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(u"анкета.sha"_qs);
    const QString state = folder.filePath(u"state"_qs);
    Questionnaire q;
    q.field("lbedSurname").setText(u"Сидоров"_qs);
    const QByteArray old = q.saveBytes();
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(old), old.size());
    }
    const QByteArray previousState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    ASSERT_NO_FATAL_FAILURE(leaveOldBytesAside(file, old, old.left(old.size() / 2)));
    qputenv("XDG_STATE_HOME", previousState);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(old.left(old.size() / 2)), old.size() / 2);
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    environment.insert(u"XDG_STATE_HOME"_qs, state);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ANKETER_GUI), {file});
    ASSERT_TRUE(program.waitForStarted(-1));
    const auto restored = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) && in.readAll() == old;
    };
    while (!restored() && program.state() == QProcess::Running)
        program.waitForFinished(20);
    EXPECT_TRUE(restored()) << "the program ended without opening the file";
    program.kill();
    program.waitForFinished(-1);
}

// Up to its first paint the program pays for nothing the window does not show:
// it loads no SVG renderer and leaves the state folder alone (a start that
// ends at its first paint prunes none of the drafts past the limits).
TEST(StartUpCommandLine, TheFirstPaintComesBeforeTheStateFolderAndWithoutTheSvgLibrary)
{
    if (QStringLiteral(ANKETER_GUI).isEmpty())
        GTEST_SKIP() << "the program was not built";
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const DraftStore drafts(state.filePath(u"anketer/drafts"_qs));
    Questionnaire q;
    for (int i = 0; i < 25; ++i) {
        q.field("lbedSurname").setText(QString::number(i));
        drafts.write(newCopyId(), q.saveBytes(), QString());
    }
    const QStringList before = QDir(drafts.folder()).entryList(QDir::Files, QDir::Name);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    environment.insert(u"XDG_STATE_HOME"_qs, state.path());
    environment.insert(u"ANKETER_QUIT_WHEN_SHOWN"_qs, u"1"_qs);
    environment.insert(u"LD_DEBUG"_qs, u"libs"_qs);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ANKETER_GUI), {});
    ASSERT_TRUE(program.waitForStarted(-1));
    ASSERT_TRUE(program.waitForFinished(-1));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString loaded = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(loaded.contains(u"libQt6Widgets"_qs)) << "the loader told nothing";
    EXPECT_FALSE(loaded.contains(u"libQt6Svg"_qs));
    EXPECT_EQ(QDir(drafts.folder()).entryList(QDir::Files, QDir::Name), before);
}

TEST(StartUpCommandLine, AFileSizeLimitFailsTheWriteNotTheProgram)
{
    if (QStringLiteral(ANKETER_GUI).isEmpty() || QStringLiteral(ANKETER_CLI).isEmpty())
        GTEST_SKIP() << "the programs were not built";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString &program : {QStringLiteral(ANKETER_GUI), QStringLiteral(ANKETER_CLI)}) {
        SCOPED_TRACE(str(program));
        QProcess process;
        // The size limit applies to regular files and not to pipes, so the output has to go to a
        // file. It is truncated at each start, so the second program begins at size 0 too.
        process.setStandardOutputFile(folder.filePath(u"help.txt"_qs));
        // Runs in the child between fork and exec. An ignored signal would stay ignored across
        // exec, so the default action is set explicitly; the program itself then has to keep
        // SIGXFSZ from ending it.
        process.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit small{10, 10};
            ::setrlimit(RLIMIT_FSIZE, &small);
        });
        process.start(program, {u"--help"_qs});
        ASSERT_TRUE(process.waitForStarted(-1) && process.waitForFinished(-1));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(process.exitCode(), 1);
        // The help text is longer than 10 bytes: the first 10 fit under the limit and the rest is
        // refused, leaving a file of exactly that size.
        EXPECT_EQ(QFileInfo(folder.filePath(u"help.txt"_qs)).size(), 10);
    }
}

} // namespace
} // namespace anketer::testing
