#include "store/streams.h"

#include "store/errors.h"

#include <QIODevice>

#include <algorithm>

namespace anketer {

void MemoryInStream::readPastBlock(void *, qint64)
{
    // The block is the whole stream, so there is nothing past it.
    throw EReadError(QStringLiteral("Stream read error"));
}

void MemoryOutStream::writeBuffer(const void *buffer, qint64 count)
{
    if (count <= 0)
        return;
    // Growing by reserve() lets the allocator extend the block in place, where
    // append() would copy everything written so far each time it grows.
    const qsizetype needed = m_bytes.size() + qsizetype(count);
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max(needed, 2 * m_bytes.capacity()));
    m_bytes.append(static_cast<const char *>(buffer), qsizetype(count));
}

void DeviceOutStream::writeBuffer(const void *buffer, qint64 count)
{
    if (count <= 0)
        return;
    if (m_device.write(static_cast<const char *>(buffer), count) != count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

} // namespace anketer
