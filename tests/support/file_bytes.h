#pragma once
// A file's bytes for a test: read back whole, or written over where the file
// is (the same inode, as a save in place leaves it).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace anketer::testing {

// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Writes bytes over the file where it is, or makes it.
inline void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace anketer::testing
