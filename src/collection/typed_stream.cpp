/*
 * Reads and writes a tagged binary value stream in which each value is a one-byte TValueType tag
 * followed by a little-endian payload. TypedWriter appends to a caller's QByteArray, picking the
 * shortest integer tag and the shorter string encoding. TypedReader walks a byte view, checks each
 * length against the bytes left, and on the first bad value records the error and rewinds to its
 * tag; later reads then stop at readTag and yield zero or empty values. Floating values travel as
 * 10-byte extended numbers, and SharedTexts lets repeated stored strings share one decoded
 * QString.
 */
#include "collection/typed_stream.h"

#include "foundation/ansi_codepage.h"

#include <QtEndian>

#include <bit>
#include <cstring>
#include <limits>

namespace {

const char kInvalidValueText[] = "Invalid property value";
const char kReadPastEndText[] = "Stream read error";

// An extended number is an 8-byte mantissa with an explicit integer bit, then 2 bytes of sign and
// 15-bit exponent.
constexpr int kExtendedSize = 10;
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;
constexpr quint64 kIntegerBit = quint64(1) << 63;
constexpr quint64 kDoubleFractionMask = (quint64(1) << 52) - 1;

template<typename T>
void appendLittleEndian(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void appendLength(QByteArray &out, qsizetype length)
{
    appendLittleEndian<qint32>(out, qint32(length));
}

bool isAscii(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

// A normal double keeps its 52 fraction bits at the top of the 63 below the integer bit and is
// rebiased: 1.0, exponent field 1023, becomes field 16383 with mantissa 0x8000000000000000. Zero
// keeps only its sign.
void doubleToExtended(double value, char out[10])
{
    const quint64 bits = std::bit_cast<quint64>(value);
    const quint16 sign = (bits >> 63) ? 0x8000 : 0;
    const int exponent = int((bits >> 52) & 0x7FF);
    const quint64 fraction = bits & kDoubleFractionMask;

    quint16 extExponent = 0;
    quint64 mantissa = 0;
    if (exponent == 0x7FF) {
        // Infinity, or a NaN whose payload (quiet bit included) moves up with the fraction.
        extExponent = 0x7FFF;
        mantissa = kIntegerBit | (fraction << 11);
    } else if (exponent == 0) {
        if (fraction != 0) {
            // A double subnormal is a normal number in the wider exponent range.
            const int shift = std::countl_zero(fraction);
            mantissa = fraction << shift;
            // Example: the smallest subnormal has fraction 1, so shift is 63 and the field is
            // 16383 - 1011 - 63 = 15309, which is 2^-1074.
            extExponent = quint16(kExtendedBias - kDoubleBias + 1 + 11 - shift);
        }
    } else {
        extExponent = quint16(exponent - kDoubleBias + kExtendedBias);
        mantissa = kIntegerBit | (fraction << 11);
    }
    qToLittleEndian(mantissa, out);
    qToLittleEndian(quint16(extExponent | sign), out + 8);
}

double extendedToDouble(const char in[10])
{
    quint64 mantissa = qFromLittleEndian<quint64>(in);
    const quint16 signExponent = qFromLittleEndian<quint16>(in + 8);
    const quint64 sign = quint64(signExponent >> 15) << 63;
    const int exponent = signExponent & 0x7FFF;

    if (exponent == 0x7FFF) {
        // An infinity has no bit set below the integer bit.
        if ((mantissa & ~kIntegerBit) == 0)
            return std::bit_cast<double>(sign | (quint64(0x7FF) << 52));
        // NaN: keep what of the payload fits, and keep it a NaN.
        const quint64 payload = (mantissa >> 11) & kDoubleFractionMask;
        // Bit 51 is forced so a payload that lay wholly in the 11 dropped bits does not turn the
        // NaN into an infinity.
        return std::bit_cast<double>(sign | (quint64(0x7FF) << 52) | payload
                                     | (quint64(1) << 51));
    }
    // Past the special exponent, a zero mantissa is a zero of its sign whatever the exponent.
    if (mantissa == 0)
        return std::bit_cast<double>(sign);

    // value = mantissa * 2^scale; an exponent of 0 (denormal) scales like an exponent of 1.
    int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    const int shift = std::countl_zero(mantissa);
    mantissa <<= shift; // also normalizes an unnormal or denormal input
    scale -= shift;
    const int unbiased = scale + 63; // value in [2^unbiased, 2^(unbiased + 1))

    if (unbiased > kDoubleBias)
        return std::bit_cast<double>(sign | (quint64(0x7FF) << 52));

    // Bits of the mantissa a double keeps: 53 when normal, fewer in the subnormal range.
    const int kept = unbiased >= 1 - kDoubleBias ? 53 : 53 - (1 - kDoubleBias - unbiased);
    // Example: 2^-1074 has unbiased -1074, so kept is 53 - 52 = 1; unbiased -1075 keeps 0 bits and
    // still rounds below; anything lower gives zero.
    if (kept < 0)
        return std::bit_cast<double>(sign); // below half the smallest subnormal
    const int dropped = 64 - kept;

    quint64 q;
    bool roundUp;
    // A 64-bit shift by 64 is undefined in C++, so with no bit kept q and the rounding are worked
    // out directly.
    if (dropped == 64) {
        q = 0;
        roundUp = mantissa > kIntegerBit; // an exact half ties to the even zero
    } else {
        q = mantissa >> dropped;
        const quint64 rest = mantissa & ((quint64(1) << dropped) - 1);
        const quint64 half = quint64(1) << (dropped - 1);
        // Round half to even: a rest above half rounds up, an exact half only when q is odd.
        roundUp = rest > half || (rest == half && (q & 1));
    }
    if (roundUp)
        ++q;

    // For a normal value q carries the hidden bit, so adding it bumps the exponent field by one;
    // a carry out of the mantissa moves up one binade and may reach infinity, as it should.
    // A subnormal q rounding up to 2^52 becomes the smallest normal number the same way.
    const quint64 base = kept == 53 ? quint64(unbiased + kDoubleBias - 1) << 52 : 0;
    // Trace of 1.0: mantissa 2^63, so unbiased is 0 and dropped is 11; q is 2^52 with no rest,
    // base is 1022 << 52, and base + q is 1023 << 52, the bits of 1.0.
    return std::bit_cast<double>(sign | (base + q));
}

// ---------------------------------------------------------------------------------------------

TypedWriter::TypedWriter(QByteArray &out)
    : m_out(out)
{
}

// A list is vaList, its items, then the vaNull end marker that readListEnd expects.
void TypedWriter::writeListBegin()
{
    writeTag(vaList);
}

void TypedWriter::writeListEnd()
{
    writeTag(vaNull);
}

void TypedWriter::writeInteger(qint32 v)
{
    // Example: 100 takes two bytes, 1000 three with vaInt16, 100000 five with vaInt32.
    if (v >= -128 && v <= 127) {
        writeTag(vaInt8);
        m_out.append(char(qint8(v)));
    } else if (v >= -32768 && v <= 32767) {
        writeTag(vaInt16);
        appendLittleEndian<qint16>(m_out, qint16(v));
    } else {
        writeTag(vaInt32);
        appendLittleEndian<qint32>(m_out, v);
    }
}

void TypedWriter::writeBoolean(bool v)
{
    writeTag(v ? vaTrue : vaFalse);
}

void TypedWriter::writeSingle(float v)
{
    writeTag(vaSingle);
    // The float's bits go as they are, so NaN payloads and signed zeros survive.
    appendLittleEndian<quint32>(m_out, std::bit_cast<quint32>(v));
}

void TypedWriter::writeCurrency(Currency v)
{
    writeTag(vaCurrency);
    appendLittleEndian<qint64>(m_out, v.raw);
}

void TypedWriter::writeFloat(double v)
{
    writeTag(vaExtended);
    char bytes[kExtendedSize];
    doubleToExtended(v, bytes);
    m_out.append(bytes, kExtendedSize);
}

void TypedWriter::writeString(const QString &s)
{
    // The smaller of UTF-8 and UTF-16 wins; UTF-16 on a tie, which covers the empty text.
    const qsizetype units = s.size();
    if (units > 0 && isAscii(s)) {
        if (units > 255) {
            writeTag(vaLString);
            appendLength(m_out, units);
        } else {
            writeTag(vaString);
            m_out.append(char(quint8(units)));
        }
        const qsizetype start = m_out.size();
        m_out.resize(start + units);
        char *dst = m_out.data() + start;
        const QChar *src = s.constData();
        for (qsizetype i = 0; i < units; ++i)
            dst[i] = char(src[i].unicode());
        return;
    }
    if (units > 0) {
        const QByteArray utf8 = s.toUtf8();
        // Example: "aé" is 3 bytes of UTF-8 against 4 of UTF-16 and goes as UTF-8; "é" alone is 2
        // against 2 and goes as UTF-16.
        if (utf8.size() < 2 * units) {
            writeTag(vaUTF8String);
            appendLength(m_out, utf8.size());
            m_out.append(utf8);
            return;
        }
    }
    writeTag(vaWString);
    // The length counts UTF-16 units, not bytes.
    appendLength(m_out, units);
    const qsizetype start = m_out.size();
    m_out.resize(start + 2 * units);
    char *dst = m_out.data() + start;
    const QChar *src = s.constData();
    for (qsizetype i = 0; i < units; ++i)
        qToLittleEndian<quint16>(src[i].unicode(), dst + 2 * i);
}

// ---------------------------------------------------------------------------------------------

TypedReader::TypedReader(QByteArrayView data)
    : m_data(data.data())
    , m_size(data.size())
{
}

QString TypedReader::errorString() const
{
    switch (m_error) {
    case Error::None:
        return {};
    case Error::InvalidValue:
        return QString::fromLatin1(kInvalidValueText);
    case Error::ReadPastEnd:
        return QString::fromLatin1(kReadPastEndText);
    }
    return {};
}

TValueType TypedReader::peekType() const
{
    if (!ok() || atEnd())
        return vaNull;
    // Reads the tag without consuming it; vaNull also stands for the end of data or a failed
    // reader.
    return TValueType(quint8(m_data[m_pos]));
}

void TypedReader::fail(Error error)
{
    // The failed value is left unconsumed, so position() names where the trouble is.
    m_error = error;
    m_errorOffset = m_valueStart;
    m_pos = m_valueStart;
}

bool TypedReader::readTag(quint8 &tag)
{
    if (!ok())
        return false;
    m_valueStart = m_pos;
    if (atEnd()) {
        fail(Error::ReadPastEnd);
        return false;
    }
    tag = quint8(m_data[m_pos++]);
    return true;
}

bool TypedReader::take(qint64 count, const char *&bytes)
{
    // Checked before anything is sized from the count, so a damaged length cannot allocate.
    if (count < 0 || count > bytesLeft()) {
        fail(Error::ReadPastEnd);
        return false;
    }
    // The pointer aims into the reader's data, which must outlive its use.
    bytes = m_data + m_pos;
    m_pos += count;
    return true;
}

bool TypedReader::checkValue(TValueType expected)
{
    quint8 tag = 0;
    if (!readTag(tag))
        return false;
    if (tag != expected) {
        // The failure sticks, so there is no point skipping the unexpected value.
        fail(Error::InvalidValue);
        return false;
    }
    return true;
}

void TypedReader::readListBegin()
{
    checkValue(vaList);
}

void TypedReader::readListEnd()
{
    checkValue(vaNull);
}

// Called after the tag is consumed; only the four integer tags are accepted, sign-extended to 64
// bits.
bool TypedReader::readSignedInteger(quint8 tag, qint64 &value)
{
    const char *p = nullptr;
    switch (tag) {
    case vaInt8:
        if (!take(1, p))
            return false;
        value = qint8(*p);
        return true;
    case vaInt16:
        if (!take(2, p))
            return false;
        value = qFromLittleEndian<qint16>(p);
        return true;
    case vaInt32:
        if (!take(4, p))
            return false;
        value = qFromLittleEndian<qint32>(p);
        return true;
    case vaInt64:
        if (!take(8, p))
            return false;
        value = qFromLittleEndian<qint64>(p);
        return true;
    default:
        fail(Error::InvalidValue);
        return false;
    }
}

qint32 TypedReader::readInteger()
{
    quint8 tag = 0;
    if (!readTag(tag))
        return 0;
    // A 64-bit value would not fit the 32-bit result, so it fails instead of being cut.
    if (tag == vaInt64) {
        fail(Error::InvalidValue);
        return 0;
    }
    qint64 value = 0;
    return readSignedInteger(tag, value) ? qint32(value) : 0;
}

bool TypedReader::readBoolean()
{
    quint8 tag = 0;
    if (!readTag(tag))
        return false;
    // Any tag other than vaTrue, vaFalse included, reads as false with no error and no payload
    // consumed.
    return tag == vaTrue;
}

float TypedReader::readSingle()
{
    quint8 tag = 0;
    if (!readTag(tag))
        return 0;
    if (tag == vaSingle) {
        const char *p = nullptr;
        return take(4, p) ? std::bit_cast<float>(qFromLittleEndian<quint32>(p)) : 0.0f;
    }
    qint64 value = 0;
    return readSignedInteger(tag, value) ? float(value) : 0.0f;
}

Currency TypedReader::readCurrency()
{
    quint8 tag = 0;
    if (!readTag(tag))
        return {};
    if (tag == vaCurrency) {
        const char *p = nullptr;
        return take(8, p) ? Currency::fromRaw(qFromLittleEndian<qint64>(p)) : Currency{};
    }
    qint64 value = 0;
    if (!readSignedInteger(tag, value))
        return {};
    // A 64-bit whole amount beyond the range of money must not wrap into a wrong price.
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / Currency::kScale;
    // kLimit is the largest whole amount whose scaled value still fits in 64 bits.
    if (value > kLimit || value < -kLimit) {
        fail(Error::InvalidValue);
        return {};
    }
    return Currency::fromUnits(value);
}

double TypedReader::readFloat()
{
    quint8 tag = 0;
    if (!readTag(tag))
        return 0;
    const char *p = nullptr;
    // Extended, double and integer tags all convert; other tags fail in readSignedInteger.
    if (tag == vaExtended)
        return take(kExtendedSize, p) ? extendedToDouble(p) : 0.0;
    if (tag == vaDouble)
        return take(8, p) ? std::bit_cast<double>(qFromLittleEndian<quint64>(p)) : 0.0;
    qint64 value = 0;
    return readSignedInteger(tag, value) ? double(value) : 0.0;
}

bool TypedReader::readStringPayload(quint8 &tag, const char *&p, qint64 &length)
{
    if (!readTag(tag))
        return false;
    // vaString carries a 1-byte length, the others a 32-bit signed one whose negative values fail
    // in take.
    switch (tag) {
    case vaString:
        if (!take(1, p))
            return false;
        length = quint8(*p);
        break;
    case vaLString:
    case vaWString:
    case vaUTF8String:
        if (!take(4, p))
            return false;
        length = qFromLittleEndian<qint32>(p);
        break;
    default:
        fail(Error::InvalidValue);
        return false;
    }
    if (tag == vaWString) {
        // A UTF-16 length counts units, so it is checked against half the bytes left before it is
        // doubled.
        if (length < 0 || length > bytesLeft() / 2) {
            fail(Error::ReadPastEnd);
            return false;
        }
        return take(2 * length, p);
    }
    return take(length, p);
}

QString TypedReader::decodeString(quint8 tag, const char *p, qint64 length)
{
    // vaString and vaLString bytes go through fromAnsi; UTF-16 units are read little-endian one by
    // one.
    if (tag == vaWString) {
        QString text(length, Qt::Uninitialized);
        QChar *dst = text.data();
        for (qint64 i = 0; i < length; ++i)
            dst[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
        return text;
    }
    if (tag == vaUTF8String)
        return QString::fromUtf8(p, length);
    return fromAnsi(p, length);
}

QString TypedReader::readString()
{
    quint8 tag = 0;
    const char *p = nullptr;
    qint64 length = 0;
    if (!readStringPayload(tag, p, length))
        return {};
    return decodeString(tag, p, length);
}

QString TypedReader::readString(SharedTexts &shared, qsizetype *place)
{
    quint8 tag = 0;
    const char *p = nullptr;
    qint64 length = 0;
    // -1 means the text is not held in `shared`, which is what a failed read, an empty text or a
    // full table leaves.
    if (place)
        *place = -1;
    if (!readStringPayload(tag, p, length))
        return {};
    if (length == 0)
        return decodeString(tag, p, 0); // nothing to share, nothing allocated
    // The key holds the tag and length too, so the same bytes in another encoding differ.
    const char *stored = m_data + m_valueStart;
    // The span runs from the tag to the end of the payload; `shared` keeps pointers into the
    // reader's data, so that data must stay alive while the table is used.
    const qsizetype storedSize = m_pos - m_valueStart;
    const auto hash = static_cast<quint32>(qHash(QByteArrayView(stored, storedSize)));
    SharedTexts::Slot *slot = nullptr;
    // An empty table has no slot to probe; the first recorded text always grows it below.
    if (!shared.m_slots.empty()) {
        slot = &shared.slotFor(stored, storedSize, hash);
        if (slot->text != SharedTexts::kEmpty) {
            if (place)
                *place = slot->text;
            return shared.m_texts[slot->text].text;
        }
    }
    QString text = decodeString(tag, p, length);
    // Past kMaxTexts the text is still returned but no longer recorded.
    if (shared.m_texts.size() < SharedTexts::kMaxTexts) {
        // Keeping the table at most half full means probing always meets an empty slot; growing
        // reallocates the slots, so the slot is found again.
        if (2 * (shared.m_texts.size() + 1) > shared.m_slots.size()) {
            shared.grow();
            slot = &shared.slotFor(stored, storedSize, hash);
        }
        if (place)
            *place = static_cast<qsizetype>(shared.m_texts.size());
        *slot = {hash, static_cast<quint32>(shared.m_texts.size())};
        shared.m_texts.push_back({stored, storedSize, text});
    }
    return text;
}

SharedTexts::Slot &SharedTexts::slotFor(const char *bytes, qsizetype size, quint32 hash)
{
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing in a power-of-two table; the hash is compared before the size and stored
    // bytes.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.text == kEmpty)
            return slot;
        if (slot.hash == hash) {
            const Text &text = m_texts[slot.text];
            if (text.size == size && std::memcmp(text.bytes, bytes, std::size_t(size)) == 0)
                return slot;
        }
    }
}

void SharedTexts::grow()
{
    m_slots.assign(m_slots.empty() ? 64 : 2 * m_slots.size(), Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t t = 0; t < m_texts.size(); ++t) {
        // Hashes are not kept per text, so each is computed again; the texts are all distinct, so
        // each takes the first empty slot without a byte compare.
        const quint32 hash = static_cast<quint32>(qHash(QByteArrayView(m_texts[t].bytes, m_texts[t].size)));
        std::size_t i = hash & mask;
        while (m_slots[i].text != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = {hash, static_cast<quint32>(t)};
    }
}
