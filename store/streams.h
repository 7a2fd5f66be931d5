#pragma once
// Byte streams for the store. Reads and writes move exact counts or fail:
// a short read throws EReadError "Stream read error", a short write
// EWriteError "Stream write error". A count of 0 does nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

class QIODevice;

namespace anketer {

class InStream {
public:
    virtual ~InStream() = default;
    virtual void readBuffer(void *buffer, qint64 count) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 size() const = 0;
};

class OutStream {
public:
    virtual ~OutStream() = default;
    virtual void writeBuffer(const void *buffer, qint64 count) = 0;
};

// Reads from bytes held in memory (a whole file read at once).
class MemoryInStream final : public InStream {
public:
    explicit MemoryInStream(QByteArrayView bytes) : m_bytes(bytes) {}
    void readBuffer(void *buffer, qint64 count) override;
    qint64 position() const override { return m_position; }
    qint64 size() const override { return m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qint64 m_position = 0;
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
