#include "streams.h"

#include "errors.h"

#include <QIODevice>
#include <cstring>

namespace anketer {

void MemoryInStream::readBuffer(void *buffer, qint64 count)
{
    if (count <= 0)
        return;
    if (count > m_bytes.size() - m_position)
        throw EReadError(QStringLiteral("Stream read error"));
    std::memcpy(buffer, m_bytes.data() + m_position, size_t(count));
    m_position += count;
}

void MemoryOutStream::writeBuffer(const void *buffer, qint64 count)
{
    if (count > 0)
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
