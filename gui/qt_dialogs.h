#pragma once
// The program's dialogs: Qt's file dialog and message boxes.

#include "gui/dialogs.h"

class QFileDialog;
class QString;

namespace anketer {

class QtDialogs final : public Dialogs {
public:
    std::optional<QString> chooseFile(const FileDialog &dialog, QWidget *parent) override;
    bool askYesNo(const QString &text, const QString &caption, QWidget *parent) override;
    bool askYesNoAbout(const QString &text, const QString &caption, const QString &about,
                       QWidget *parent) override;
    void showError(const QString &text, const QString &caption, QWidget *parent) override;
    // The print preview of the copy, pages painted as they come into view.
    bool printPreview(PrintJob &job, QWidget *parent) override;
};

// Gives a Qt file dialog the title, filter, default extension, options and
// file name of dialog.
void configureFileDialog(QFileDialog &qtDialog, const FileDialog &dialog);

// The width a message box needs to show caption whole in its title bar.
int captionWidth(const QString &caption);

} // namespace anketer
