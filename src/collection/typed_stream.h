// The typed value stream: the self-describing encoding of the collection file, the price lists,
// the clipboard block and the other lists of the program. Each value is a tag byte and a payload.
#pragma once

#include "foundation/currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <vector>

enum TValueType : quint8 {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaLString = 0x0C,
    vaSingle = 0x0F,
    vaCurrency = 0x10,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUTF8String = 0x14,
    vaDouble = 0x15,
};

// Appends values to a byte array; the caller writes the bytes out.
class TypedWriter
{
public:
    explicit TypedWriter(QByteArray &out);

    void writeListBegin();
    void writeListEnd();
    void writeInteger(qint32 v);
    void writeBoolean(bool v);
    void writeSingle(float v);
    void writeCurrency(Currency v);
    // Stored as an 80-bit extended value, which holds every double exactly.
    void writeFloat(double v);
    void writeString(const QString &s);

private:
    void writeTag(TValueType tag) { m_out.append(char(tag)); }

    QByteArray &m_out;
};

// Texts met more than once while one file is read (mint marks, storage places), kept so each
// distinct text is decoded and allocated once and shared by every record that holds it. Keyed
// by the stored bytes, so it must not outlive the bytes the reader reads.
class SharedTexts
{
public:
    // Past this many distinct texts new ones are no longer remembered: a file of only distinct
    // texts costs no more than without sharing.
    static constexpr std::size_t kMaxTexts = 1 << 16;

private:
    struct Text {
        const char *bytes; // the stored value, tag and length included
        qsizetype size;
        QString text;
    };
    // A small table of hashes and places, so a lookup touches one cache line until the
    // hashes agree. kEmpty marks a free slot.
    static constexpr quint32 kEmpty = 0xFFFFFFFF;
    struct Slot {
        quint32 hash = 0;
        quint32 text = kEmpty;
    };

    // The slot of these stored bytes, or the free slot where they belong.
    Slot &slotFor(const char *bytes, qsizetype size, quint32 hash);
    void grow();

    std::vector<Slot> m_slots; // open addressing; a power of two, at most half full
    std::vector<Text> m_texts;
    friend class TypedReader;
};

// Reads values from bytes in memory. The first failure sticks: from then on every read returns
// a zero or empty value and consumes nothing, so a format reader may check ok() once at the end.
// The reader does not own the bytes: they must outlive it.
class TypedReader
{
public:
    explicit TypedReader(QByteArrayView data);
    // A temporary array would be freed before anything is read.
    explicit TypedReader(QByteArray &&) = delete;

    void readListBegin();
    void readListEnd();
    qint32 readInteger();
    // True only for vaTrue; any other tag reads as false and consumes just the tag byte.
    bool readBoolean();
    float readSingle();
    Currency readCurrency();
    double readFloat();
    QString readString();
    // The same text as readString(), shared with earlier equal values through `shared`.
    // `place`, when given, receives the text's place in `shared` (the same for every equal
    // value), or -1 for an empty text or one not remembered.
    QString readString(SharedTexts &shared, qsizetype *place = nullptr);

    // The next tag without consuming it; vaNull at the end of the data.
    TValueType peekType() const;
    bool atEnd() const { return m_pos >= m_size; }
    qint64 position() const { return m_pos; }
    qint64 bytesLeft() const { return m_size - m_pos; }

    bool ok() const { return m_error == Error::None; }
    QString errorString() const;
    // Offset of the tag of the value that failed; -1 while nothing failed.
    qint64 errorOffset() const { return m_errorOffset; }

private:
    enum class Error : quint8 { None, InvalidValue, ReadPastEnd };

    bool readTag(quint8 &tag);
    bool checkValue(TValueType expected);
    bool readSignedInteger(quint8 tag, qint64 &value);
    bool take(qint64 count, const char *&bytes);
    // The payload of a string value: its tag, its bytes and its length in code units.
    bool readStringPayload(quint8 &tag, const char *&bytes, qint64 &length);
    static QString decodeString(quint8 tag, const char *bytes, qint64 length);
    void fail(Error error);

    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    qint64 m_valueStart = 0;
    qint64 m_errorOffset = -1;
    Error m_error = Error::None;
};

// The 80-bit x87 extended format (sign, 15-bit exponent, explicit integer bit, 64-bit
// mantissa) converted by hand, so the bytes are the same on every machine.
void doubleToExtended(double value, char out[10]);
double extendedToDouble(const char in[10]);
