#pragma once
// The status bar's part that names the questionnaire's file: its name, or
// that it has none yet, and whether what is on screen has unsaved changes.
// It sits at the bar's right; the bar's messages (a draft waiting, drafts
// that cannot be kept) take the left.

#include <QLabel>

class QStatusBar;

namespace anketer {

class FileStatus final : public QLabel {
    Q_OBJECT
public:
    // Adds itself to bar as a permanent part.
    explicit FileStatus(QStatusBar &bar);

    // file: the current file name, empty when there is none.
    void showFile(const QString &file, bool modified);
};

} // namespace anketer
