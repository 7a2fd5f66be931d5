/*
 * Rebuilds the label from a path and a modified flag on each call, keeping neither, so callers
 * pass both whenever one changes.
 */
#include "gui/file_status.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

namespace anketer {

FileStatus::FileStatus(QStatusBar &bar) : QLabel(&bar)
{
    setObjectName(QStringLiteral("lbFileStatus"));
    bar.addPermanentWidget(this);
    showFile(QString(), false);
}

void FileStatus::showFile(const QString &file, bool modified)
{
    QString text = file.isEmpty() ? QStringLiteral("Файла ещё нет")
                                  : QStringLiteral("Файл: %1").arg(QFileInfo(file).fileName());
    if (modified)
        text += QStringLiteral(" (изменения не сохранены)");
    setText(text);
    // The text has the bare name; the tip adds its folder.
    setToolTip(file.isEmpty() ? QString() : QDir::toNativeSeparators(file));
}

} // namespace anketer
