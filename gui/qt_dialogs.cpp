#include "gui/qt_dialogs.h"

#include "gui/focus_return.h"
#include "gui/print_preview_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTreeView>

#include <exception>

namespace anketer {

namespace {

// Besides the caption a title bar holds the window's icon and its buttons.
constexpr int TitleBarRoom = 120;

// A message box is as wide as its text and buttons need; the window manager
// then cuts a longer caption. A spacer across the bottom widens the box.
void fitToCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(captionWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The detailed file list widens its columns to the names, sizes, kinds and
// dates of each folder it has read; the user can still drag them.
void fitColumnsToContents(QFileDialog &qtDialog)
{
    auto *files = qtDialog.findChild<QFileSystemModel *>();
    auto *details = qtDialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!files || !details)
        return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
        for (int column = 0; column < details->model()->columnCount(); ++column)
            details->resizeColumnToContents(column);
    });
}

} // namespace

int captionWidth(const QString &caption)
{
    // Title bars show their caption in a bold face of about the desktop's size.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + TitleBarRoom;
}

void configureFileDialog(QFileDialog &qtDialog, const FileDialog &dialog)
{
    // Qt's own dialog honours every option below on every desktop, and shows
    // the filter captions exactly as given.
    qtDialog.setOption(QFileDialog::DontUseNativeDialog, true);
    qtDialog.setOption(QFileDialog::HideNameFilterDetails, true);
    qtDialog.setWindowTitle(dialog.title());
    qtDialog.setNameFilters(dialog.nameFilters());
    qtDialog.selectNameFilter(dialog.nameFilters().value(0));
    qtDialog.setDefaultSuffix(dialog.defaultExt());
    qtDialog.setSizeGripEnabled(dialog.options().testFlag(FileDialog::Option::EnableSizing));
    if (dialog.mode() == FileDialog::Mode::Open) {
        qtDialog.setAcceptMode(QFileDialog::AcceptOpen);
        qtDialog.setFileMode(dialog.options().testFlag(FileDialog::Option::FileMustExist)
                                 ? QFileDialog::ExistingFile
                                 : QFileDialog::AnyFile);
    } else {
        qtDialog.setAcceptMode(QFileDialog::AcceptSave);
        qtDialog.setFileMode(QFileDialog::AnyFile);
        qtDialog.setOption(QFileDialog::DontConfirmOverwrite,
                           !dialog.options().testFlag(FileDialog::Option::OverwritePrompt));
    }
    fitColumnsToContents(qtDialog);
    const QString start = dialog.startName();
    if (!start.isEmpty()) {
        // Qt's dialog shows a name relative to the folder it shows, and cannot
        // show a folder that is gone; it then starts from the nearest folder
        // still there, so that the name shown still leads to the current file.
        QString folder = QFileInfo(start).absolutePath();
        while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
            folder = QFileInfo(folder).absolutePath();
        qtDialog.setDirectory(folder);
        qtDialog.selectFile(start);
    }
}

std::optional<QString> QtDialogs::chooseFile(const FileDialog &dialog, QWidget *parent)
{
    const FocusReturn focusBack(parent);
    QFileDialog qtDialog(parent);
    configureFileDialog(qtDialog, dialog);
    if (qtDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = qtDialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

bool QtDialogs::askYesNo(const QString &text, const QString &caption, QWidget *parent)
{
    return askYesNoAbout(text, caption, QString(), parent);
}

bool QtDialogs::askYesNoAbout(const QString &text, const QString &caption, const QString &about,
                              QWidget *parent)
{
    const FocusReturn focusBack(parent);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    if (!about.isEmpty())
        box.setAccessibleDescription(about);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    fitToCaption(box);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::showError(const QString &text, const QString &caption, QWidget *parent)
{
    const FocusReturn focusBack(parent);
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    // An error names files, components and list cells as they came; a text
    // that looks like markup is still shown letter for letter.
    box.setTextFormat(Qt::PlainText);
    fitToCaption(box);
    box.exec();
}

// The print preview of the printable copy (gui/print_preview_dialog.h).
bool QtDialogs::printPreview(PrintJob &job, QWidget *parent)
{
    const FocusReturn focusBack(parent);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
    PrintPreviewDialog dialog(job, printer, parent);
    // No exception crosses Qt's event loop: the first failure ends the
    // dialog and is thrown once it is closed.
    const bool printed = dialog.exec() == QDialog::Accepted;
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
    return printed;
}

} // namespace anketer
