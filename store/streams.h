#pragma once
// Byte streams for the store. Reads and writes move exact counts or fail:
// a short read throws EReadError "Stream read error", a short write
// EWriteError "Stream write error". A count of 0 does nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>

class QIODevice;

namespace anketer {

class InStream {
public:
    virtual ~InStream() = default;

    // Bytes that lie in the stream's current block are copied here, without a
    // call through the stream; only a read that the block cannot satisfy goes
    // to readPastBlock(). A record costs a few copies this way, not a dozen calls.
    void readBuffer(void *buffer, qint64 count)
    {
        if (count <= 0)
            return;
        if (count > m_end - m_next) {
            readPastBlock(buffer, count);
            return;
        }
        std::memcpy(buffer, m_next, size_t(count));
        m_next += count;
    }
    // count bytes as a view: of the block where it holds them, else of buffer,
    // which they are read into. The view lasts as long as the block.
    QByteArrayView readView(char *buffer, qint64 count)
    {
        if (count > 0 && count <= m_end - m_next) {
            const QByteArrayView view(m_next, qsizetype(count));
            m_next += count;
            return view;
        }
        readBuffer(buffer, count);
        return QByteArrayView(buffer, qsizetype(count > 0 ? count : 0));
    }
    qint64 position() const { return m_blockPosition + (m_next - m_block); }
    virtual qint64 size() const = 0;

protected:
    // The bytes from begin to end are those of the stream from position on.
    void setBlock(const char *begin, const char *end, qint64 position)
    {
        m_block = m_next = begin;
        m_end = end;
        m_blockPosition = position;
    }
    // Reads count bytes, more than the rest of the block holds, or throws.
    virtual void readPastBlock(void *buffer, qint64 count) = 0;

private:
    const char *m_block = nullptr;
    const char *m_next = nullptr;
    const char *m_end = nullptr;
    qint64 m_blockPosition = 0;
};

class OutStream {
public:
    virtual ~OutStream() = default;
    virtual void writeBuffer(const void *buffer, qint64 count) = 0;
};

// Reads from bytes held in memory (a whole file read at once): one block.
class MemoryInStream final : public InStream {
public:
    explicit MemoryInStream(QByteArrayView bytes) : m_size(bytes.size())
    {
        setBlock(bytes.data(), bytes.data() + bytes.size(), 0);
    }
    qint64 size() const override { return m_size; }

private:
    void readPastBlock(void *buffer, qint64 count) override;

    qint64 m_size;
};

// Appends to a byte array in memory.
class MemoryOutStream final : public OutStream {
public:
    void writeBuffer(const void *buffer, qint64 count) override;
    const QByteArray &bytes() const { return m_bytes; }
    QByteArray takeBytes() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Writes to an open device; a short write is a write error.
class DeviceOutStream final : public OutStream {
public:
    explicit DeviceOutStream(QIODevice &device) : m_device(device) {}
    void writeBuffer(const void *buffer, qint64 count) override;

private:
    QIODevice &m_device;
};

} // namespace anketer
