#include "gui/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace anketer {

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
    if (!dialog.fileName().isEmpty()) {
        // Qt's dialog shows a name relative to the folder it shows, and cannot
        // show a folder that is gone; it then starts from the nearest folder
        // still there, so that the name shown still leads to the current file.
        QString folder = QFileInfo(dialog.fileName()).absolutePath();
        while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
            folder = QFileInfo(folder).absolutePath();
        qtDialog.setDirectory(folder);
        qtDialog.selectFile(dialog.fileName());
    }
}

std::optional<QString> QtDialogs::chooseFile(const FileDialog &dialog, QWidget *parent)
{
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
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::showError(const QString &text, const QString &caption, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    // An error names files, components and list cells as they came; a text
    // that looks like markup is still shown letter for letter.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace anketer
