// The plain file stream: bare little-endian values without tags, used by the country
// structures, the varieties files and the side file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads from bytes in memory or appends to a byte array; the caller reads or writes the file
// as a whole. Reading failures stick, as in the typed value stream: after the first one every
// read returns zero or empty, so a reader may check ok() once at the end.
class TFileStreamEx
{
public:
    explicit TFileStreamEx(QByteArrayView data); // for reading
    explicit TFileStreamEx(QByteArray *out);     // for writing

    void writeInteger(qint32 v);
    void writeSingle(float v);
    void writeBoolean(bool v);
    // A 4-byte byte count, then the text in the 8-bit code page.
    void writeString(const QString &s);

    qint32 readInteger();
    float readSingle();
    // True when the low byte of the 4-byte value is not 0.
    bool readBoolean();
    QString readString();
    // `count` raw bytes, or nothing when fewer are left.
    QByteArrayView readBytes(qint64 count);
    // The bytes from the current position without consuming them.
    QByteArrayView remaining() const;

    qint64 position() const { return m_pos; }
    qint64 bytesLeft() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    bool ok() const { return !m_failed; }
    QString errorString() const;
    qint64 errorOffset() const { return m_errorOffset; } // -1 while nothing failed
    // Marks the stream failed at `offset` with a reason of the caller's (a bad embedded picture).
    void fail(qint64 offset, const QString &reason);

private:
    const char *take(qint64 count);

    QByteArray *m_out = nullptr;
    const char *m_data = nullptr;
    qint64 m_size = 0;
    qint64 m_pos = 0;
    bool m_failed = false;
    qint64 m_errorOffset = -1;
    QString m_reason;
};
