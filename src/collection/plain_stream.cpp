/*
 * Reads or writes bare little-endian integers, floats, four-byte booleans and length-prefixed
 * 8-bit strings over bytes in memory. A stream built on a view reads, and each read goes through
 * take(), which advances m_pos only when the count fits in the bytes left. Otherwise take() fails
 * the stream, and every later read returns zero or empty. A stream built on a byte array only
 * appends; each write asserts that the array is set.
 */
#include "collection/plain_stream.h"

#include "foundation/ansi_codepage.h"

#include <QtEndian>

#include <bit>

namespace {

const char kReadPastEndText[] = "Stream read error";

template<typename T>
void appendLittleEndian(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

TFileStreamEx::TFileStreamEx(QByteArrayView data)
    : m_data(data.data())
    , m_size(data.size())
{
}

TFileStreamEx::TFileStreamEx(QByteArray *out)
    : m_out(out)
{
}

void TFileStreamEx::writeInteger(qint32 v)
{
    Q_ASSERT(m_out);
    appendLittleEndian<qint32>(*m_out, v);
}

void TFileStreamEx::writeSingle(float v)
{
    Q_ASSERT(m_out);
    // The float goes out as its raw 32-bit pattern, so readSingle's bit_cast gives back the same
    // value.
    appendLittleEndian<quint32>(*m_out, std::bit_cast<quint32>(v));
}

void TFileStreamEx::writeBoolean(bool v)
{
    writeInteger(v ? 1 : 0);
}

void TFileStreamEx::writeString(const QString &s)
{
    Q_ASSERT(m_out);
    const QByteArray ansi = toAnsi(s);
    // The prefix counts the bytes of the converted text, which can differ from the QString's
    // length.
    appendLittleEndian<qint32>(*m_out, qint32(ansi.size()));
    m_out->append(ansi);
}

const char *TFileStreamEx::take(qint64 count)
{
    if (m_failed)
        return nullptr;
    // Checked before anything is sized from the count, so a damaged length cannot allocate.
    if (count < 0 || count > bytesLeft()) {
        fail(m_pos, QString::fromLatin1(kReadPastEndText));
        return nullptr;
    }
    const char *p = m_data + m_pos;
    m_pos += count;
    return p;
}

qint32 TFileStreamEx::readInteger()
{
    const char *p = take(4);
    return p ? qFromLittleEndian<qint32>(p) : 0;
}

float TFileStreamEx::readSingle()
{
    const char *p = take(4);
    return p ? std::bit_cast<float>(qFromLittleEndian<quint32>(p)) : 0.0f;
}

bool TFileStreamEx::readBoolean()
{
    const char *p = take(4);
    return p && p[0] != 0;
}

QString TFileStreamEx::readString()
{
    const qint64 start = m_pos;
    const qint32 count = readInteger();
    if (!ok())
        return {};
    const char *p = take(count);
    if (!p) {
        // For example, a prefix of 50 with 10 bytes left fails inside take() just after the
        // prefix; the offset is moved back to the prefix itself.
        m_errorOffset = start; // the count is what is wrong
        return {};
    }
    return fromAnsi(p, count);
}

QByteArrayView TFileStreamEx::readBytes(qint64 count)
{
    const char *p = take(count);
    return p ? QByteArrayView(p, count) : QByteArrayView();
}

QByteArrayView TFileStreamEx::remaining() const
{
    if (m_failed)
        return {};
    return QByteArrayView(m_data + m_pos, m_size - m_pos);
}

QString TFileStreamEx::errorString() const
{
    return m_reason;
}

void TFileStreamEx::fail(qint64 offset, const QString &reason)
{
    // The first failure is kept, so a later call changes neither the offset nor the reason.
    if (m_failed)
        return;
    m_failed = true;
    m_errorOffset = offset;
    m_reason = reason;
}
