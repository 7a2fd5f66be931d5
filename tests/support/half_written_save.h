#pragma once
// What a save that writes a file in place leaves when it is killed midway:
// the file's old bytes set aside, for the next open to put back.

#include "model/in_place_copy.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace anketer::testing {

// Sets old, the bytes file had before the save, aside as the save of
// writing does.
inline void leaveOldBytesAside(const QString &file, const QByteArray &old,
                               const QByteArray &writing)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct stat info;
    ASSERT_EQ(::fstat(fd, &info), 0);
    InPlaceCopy copy(file, fd, info, old, writing);
    copy.keep(); // as a save killed meanwhile leaves it
    ::close(fd);
}

} // namespace anketer::testing
