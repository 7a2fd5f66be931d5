// The program's own dialogs: the file dialogs' settings as Qt's dialog takes
// them, the names they confirm, and the question and error boxes.

#include "gui/dialogs.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_texts_ru.h"
#include "tests/gui/window_fixture.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace anketer::testing {
namespace {

using Option = FileDialog::Option;

// Returned by value, so a test may change its copy, for example with setFileName, without
// affecting another test. It has no OverwritePrompt, unlike the save settings below.
FileDialog openDialog()
{
    return FileDialog(FileDialog::Mode::Open, u"Открыть анкету..."_qs,
                      Option::HideReadOnly | Option::PathMustExist | Option::FileMustExist |
                          Option::EnableSizing);
}

FileDialog saveDialog()
{
    return FileDialog(FileDialog::Mode::Save, u"Сохранить анкету..."_qs,
                      Option::OverwritePrompt | Option::HideReadOnly | Option::EnableSizing);
}

TEST(FileDialogTest, TheFilterListsQuestionnairesFirstAndEveryFileSecond)
{
    // Each entry is a caption that already holds a pattern in brackets, followed by the pattern Qt
    // filters by. For the second entry the two differ: the user reads *.*, while Qt gets *, which
    // also matches names without a dot.
    EXPECT_EQ(saveDialog().nameFilters(),
              (QStringList{u"Анкеты (*.sha) (*.sha)"_qs, u"Все файлы (*.*) (*)"_qs}));
}

TEST(FileDialogTest, AConfirmedNameIsAFullPathAndASaveNameGetsTheExtension)
{
    // A bare name such as "anna" is completed against the process's current directory, so the
    // expected path is built from it and does not depend on where the tests run.
    const QString here = QDir::currentPath();
    // The suffix is added in Save mode when the name has none: "/tmp/anna" becomes
    // "/tmp/anna.sha", but "/tmp/anna.txt" keeps its own. Open mode leaves "/tmp/anna" as it is,
    // since a file without a suffix may be the one wanted.
    const struct {
        FileDialog::Mode mode;
        QString chosen;
        QString held;
    } cases[] = {
        {FileDialog::Mode::Save, u"/tmp/anna"_qs, u"/tmp/anna.sha"_qs},
        {FileDialog::Mode::Save, u"/tmp/anna.txt"_qs, u"/tmp/anna.txt"_qs},
        {FileDialog::Mode::Save, u"/tmp/anna.sha"_qs, u"/tmp/anna.sha"_qs},
        {FileDialog::Mode::Save, u"anna"_qs, here + u"/anna.sha"_qs},
        {FileDialog::Mode::Open, u"/tmp/anna"_qs, u"/tmp/anna"_qs},
    };
    for (const auto &c : cases) {
        const FileDialog dialog = c.mode == FileDialog::Mode::Save ? saveDialog() : openDialog();
        EXPECT_EQ(dialog.completedName(c.chosen), c.held) << str(c.chosen);
    }
}

TEST(FileDialogTest, QtsDialogTakesTheSettings)
{
    const struct {
        FileDialog dialog;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode files;
        // True for both rows, although the open settings lack OverwritePrompt: configuring an open
        // dialog leaves Qt's DontConfirmOverwrite off.
        bool confirmsOverwrite;
    } cases[] = {
        {openDialog(), QFileDialog::AcceptOpen, QFileDialog::ExistingFile, true},
        {saveDialog(), QFileDialog::AcceptSave, QFileDialog::AnyFile, true},
    };
    for (const auto &c : cases) {
        QFileDialog qtDialog;
        configureFileDialog(qtDialog, c.dialog);
        EXPECT_EQ(qtDialog.windowTitle(), c.dialog.title());
        EXPECT_EQ(qtDialog.acceptMode(), c.accept);
        EXPECT_EQ(qtDialog.fileMode(), c.files);
        // Qt's option is a negative one, hence the negation before it is compared with
        // confirmsOverwrite.
        EXPECT_EQ(!qtDialog.testOption(QFileDialog::DontConfirmOverwrite), c.confirmsOverwrite);
        EXPECT_EQ(str(qtDialog.defaultSuffix()), "sha");
        EXPECT_EQ(qtDialog.nameFilters(), c.dialog.nameFilters());
        // Qt shows the caption without the patterns that follow it.
        EXPECT_EQ(str(qtDialog.selectedNameFilter()), "Анкеты (*.sha)");
        EXPECT_TRUE(qtDialog.testOption(QFileDialog::HideNameFilterDetails));
        EXPECT_TRUE(qtDialog.isSizeGripEnabled());
    }
}

TEST(FileDialogTest, TheDetailedListShowsItsColumnsWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A name this long makes the first column's check depend on the width being fitted to the
    // contents.
    const QString name = folder.filePath(
        u"Анкета Петрова-Водкина Кузьмы Сергеевича для визы в Финляндию, Швецию, Данию и "
        u"Норвегию летом 2026 года.sha"_qs);
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The model needs a real file to list.
    ASSERT_TRUE(QFile(name).open(QIODevice::WriteOnly));
    FileDialog dialog = openDialog();
    dialog.setFileName(name);
    QFileDialog qtDialog;
    configureFileDialog(qtDialog, dialog);
    qtDialog.setViewMode(QFileDialog::Detail);
    qtDialog.show();
    // Found by the object name Qt gives the detailed list inside its own widget dialog, so this
    // relies on Qt's internals and on no native dialog being used.
    auto *details = qtDialog.findChild<QTreeView *>(u"treeView"_qs);
    ASSERT_NE(details, nullptr);
    auto *files = qtDialog.findChild<QFileSystemModel *>();
    ASSERT_NE(files, nullptr);
    const QModelIndex shown = files->index(name);
    // QFileSystemModel reads folders in the background, so the row has no valid rectangle until
    // its folder is listed and laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->visualRect(shown).isValid(); }));
    // Lets events that follow the row's appearance run before the widths are read.
    QTest::qWait(50);
    const QFontMetrics metrics(details->font());
    EXPECT_GT(details->columnWidth(0), metrics.horizontalAdvance(QFileInfo(name).fileName()));
    // Starts at 1 because column 0 was measured against the file name above.
    for (int column = 1; column < files->columnCount(); ++column) {
        const QString text = files->index(name).siblingAtColumn(column).data().toString();
        EXPECT_GT(details->columnWidth(column), metrics.horizontalAdvance(text))
            << "column " << column << " " << str(text);
    }
    qtDialog.close();
}

// The file dialog's list names a folder's kind in Russian, as the rest of
// Qt's texts; the other texts are left to Qt's own translation.
TEST(FileDialogTest, AFoldersKindIsNamedInRussian)
{
    QtTextsRu texts;
    ASSERT_TRUE(QCoreApplication::installTranslator(&texts));
    QTemporaryDir folder;
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(folder.path())), u"Папка"_qs);
    // The same source text in another context finds no translation in texts, so translate() hands
    // back the English source.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Folder"), u"Folder"_qs);
    // Translators are installed for the whole application; removing this one keeps it from later
    // tests and lets the next line show that the Russian name came from it.
    QCoreApplication::removeTranslator(&texts);
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(folder.path())), u"Folder"_qs);
}

TEST(FileDialogTest, QtsDialogOpensOnTheFileName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath(u"anna.sha"_qs);
    ASSERT_TRUE(QFile(existing).open(QIODevice::WriteOnly));
    const QString cases[] = {
        existing,
        folder.filePath(u"new.sha"_qs),
        // The current file's folder is gone since it was confirmed.
        folder.filePath(u"gone/deeper/file.sha"_qs),
    };
    for (const QString &name : cases) {
        for (const FileDialog::Mode mode : {FileDialog::Mode::Open, FileDialog::Mode::Save}) {
            FileDialog dialog = mode == FileDialog::Mode::Open ? openDialog() : saveDialog();
            dialog.setFileName(name);
            // A new dialog for every name and mode, so no folder or selection carries over from
            // the previous pass.
            QFileDialog qtDialog;
            configureFileDialog(qtDialog, dialog);
            EXPECT_EQ(qtDialog.selectedFiles(), QStringList{name}) << str(dialog.title());
        }
    }
}

// Looks at the message box a call shows and presses one of its buttons.
void answerBox(QMessageBox::StandardButton press, const std::function<void(QMessageBox &)> &check)
{
    // Must be queued before the call that shows the box: that call blocks in its own event loop,
    // which then runs this timer. The lambda copies press and check because answerBox has returned
    // by then and references would dangle.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Checked before the click, because the click closes the box and lets the blocked call
        // return.
        check(*box);
        box->button(press)->click();
    });
}

TEST(QtDialogsTest, TheQuestionHasTheQuestionIconAndYesAsDefault)
{
    QtDialogs dialogs;
    answerBox(QMessageBox::No, [](QMessageBox &box) {
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
        EXPECT_EQ(str(box.windowTitle()), "Новая анкета");
        EXPECT_EQ(str(box.text()), "Очистить анкету?");
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_GE(box.width(), captionWidth(box.windowTitle()));
    });
    EXPECT_FALSE(dialogs.askYesNo(u"Очистить анкету?"_qs, u"Новая анкета"_qs, nullptr));
    // The looks were checked above; this pass is about the answer, so its check is empty.
    answerBox(QMessageBox::Yes, [](QMessageBox &) {});
    EXPECT_TRUE(dialogs.askYesNo(u"Очистить анкету?"_qs, u"Новая анкета"_qs, nullptr));
}

TEST(QtDialogsTest, TheErrorBoxHasTheStopIconAndOneButton)
{
    QtDialogs dialogs;
    // The second names a component from a file whose name looks like markup.
    for (const QString &message :
         {u"Stream write error."_qs, u"Компонент \"<b>lbedSurname</b>\" не наден."_qs}) {
        answerBox(QMessageBox::Ok, [message](QMessageBox &box) {
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(box.windowTitle(), applicationTitle());
            EXPECT_EQ(box.text(), message);
            EXPECT_EQ(box.textFormat(), Qt::PlainText) << "shown letter for letter";
            // The application title is long; the box leaves its caption whole.
            EXPECT_GE(box.width(), captionWidth(applicationTitle()));
            // Shows that captionWidth counts more than the bare text, so the width check above
            // asks for more than room for the letters.
            EXPECT_GT(captionWidth(applicationTitle()),
                      QFontMetrics(box.font()).horizontalAdvance(applicationTitle()));
        });
        dialogs.showError(message, applicationTitle(), nullptr);
    }
}

} // namespace
} // namespace anketer::testing
