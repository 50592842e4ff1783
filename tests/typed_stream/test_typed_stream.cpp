/*
 * Checks a tagged binary value stream by driving TypedWriter and TypedReader from Qt Test data
 * tables. Each value is a one-byte tag, followed for most kinds by a little-endian payload. The
 * tables fix which tag the writer picks for integers and strings, how ten-byte extended floats
 * round to doubles, and which tags each read accepts. They also fix how a failed read reports
 * itself through ok(), errorString(), errorOffset() and position(): the position stays at the
 * failing value's tag, and once a read fails, every later read returns an empty value without
 * moving. Passing SharedTexts to readString makes equal texts share storage.
 */
#include "collection/typed_stream.h"

#include <QTest>
#include <QtEndian>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Expected errorString() texts. kInvalid is reported when the tag at the read position does not
// suit the requested kind. kPastEnd is reported when the bytes run out before a value is complete.
const QString kInvalid = QStringLiteral("Invalid property value");
const QString kPastEnd = QStringLiteral("Stream read error");
constexpr double kInfinity = std::numeric_limits<double>::infinity();

QByteArray hex(const char *text)
{
    // fromHex skips the spaces, so rows can group bytes as tag then payload for reading.
    return QByteArray::fromHex(text);
}

quint64 bitsOf(double d)
{
    // Doubles are compared through their bit pattern so that 0 and -0, and each distinct
    // subnormal, count as different values where == would call 0 and -0 equal.
    return std::bit_cast<quint64>(d);
}

// Test-side selector for which TypedReader or TypedWriter call a table row exercises. It is stored
// in table columns, which is why Q_DECLARE_METATYPE follows below.
enum class Kind { ListBegin, ListEnd, Integer, Boolean, Single, Currency, Float, String };

// Reads one value of the kind and returns it in a form the tables can hold.
QVariant readOne(TypedReader &reader, Kind kind)
{
    // Float results come back as their bit pattern and Currency as its raw scaled integer, so a
    // QCOMPARE on the QVariant checks exact bits. List marks yield an invalid QVariant, which
    // callers take as nothing to compare.
    switch (kind) {
    case Kind::ListBegin:
        reader.readListBegin();
        return {};
    case Kind::ListEnd:
        reader.readListEnd();
        return {};
    case Kind::Integer:
        return reader.readInteger();
    case Kind::Boolean:
        return reader.readBoolean();
    case Kind::Single:
        return reader.readSingle();
    case Kind::Currency:
        return qlonglong(reader.readCurrency().raw);
    case Kind::Float:
        return qulonglong(bitsOf(reader.readFloat()));
    case Kind::String:
        return reader.readString();
    }
    // Reached only if kind holds a value outside the enumerators.
    return {};
}

// The zero or empty value a failed read of the kind returns.
QVariant emptyValue(Kind kind)
{
    // Matches readOne's encoding, so a failed Float read is expected as bit pattern 0 (+0.0) and a
    // failed Currency read as raw 0.
    switch (kind) {
    case Kind::ListBegin:
    case Kind::ListEnd:
        return {};
    case Kind::Integer:
        return qint32(0);
    case Kind::Boolean:
        return false;
    case Kind::Single:
        return 0.0f;
    case Kind::Currency:
        return qlonglong(0);
    case Kind::Float:
        return qulonglong(0);
    case Kind::String:
        return QString();
    }
    return {};
}

QVariant floatValue(double d)
{
    // Wraps a double the way readOne reports a Float, so expected and read values compare bit for
    // bit.
    return qulonglong(bitsOf(d));
}

} // namespace

// Needed for QTest::addColumn<Kind> and QFETCH(Kind, ...) to keep the enum in test rows.
Q_DECLARE_METATYPE(Kind)

class TestTypedStream : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each slot with a _data partner once per row the partner adds, and runs the rest
    // once.
    void writesIntegerWithSmallestTag_data();
    void writesIntegerWithSmallestTag();
    void writesStringInShortestForm_data();
    void writesStringInShortestForm();
    void writesFixedSizeValues_data();
    void writesFixedSizeValues();

    void readsExtendedRoundedToDouble_data();
    void readsExtendedRoundedToDouble();
    void extendedHoldsEveryDouble_data();
    void extendedHoldsEveryDouble();

    void readsEachKindFromEachTag_data();
    void readsEachKindFromEachTag();
    void sharesEqualTexts();
    void failsOnTruncatedValue_data();
    void failsOnTruncatedValue();
    void rejectsDamagedLength_data();
    void rejectsDamagedLength();
    void firstErrorSticks();
    void booleanOverIntegerLeavesReaderMisaligned();

    void roundTripsStrings_data();
    void roundTripsStrings();
    void roundTripsASequenceOfEveryKind();
};

// Rows sit on each side of every size boundary. 127 and -128 still fit tag 02 with one byte, 128
// and -129 move to tag 03 with two bytes, and 32768 and -32769 move to tag 04 with four bytes.
// Payloads are little-endian two's complement, so -129 (0xFF7F) is stored as 7F FF.
void TestTypedStream::writesIntegerWithSmallestTag_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("zero") << 0 << hex("02 00");
    QTest::newRow("127 is the largest one-byte value") << 127 << hex("02 7F");
    QTest::newRow("128 needs two bytes") << 128 << hex("03 80 00");
    QTest::newRow("-128 is the smallest one-byte value") << -128 << hex("02 80");
    QTest::newRow("-129 needs two bytes") << -129 << hex("03 7F FF");
    QTest::newRow("32767 is the largest two-byte value") << 32767 << hex("03 FF 7F");
    QTest::newRow("-32768 is the smallest two-byte value") << -32768 << hex("03 00 80");
    QTest::newRow("32768 needs four bytes") << 32768 << hex("04 00 80 00 00");
    QTest::newRow("-32769 needs four bytes") << -32769 << hex("04 FF 7F FF FF");
    // 5000123 is 0x004C4BBB, stored low byte first as BB 4B 4C 00.
    QTest::newRow("series number") << 5000123 << hex("04 BB 4B 4C 00");
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << hex("04 FF FF FF 7F");
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << hex("04 00 00 00 80");
}

void TestTypedStream::writesIntegerWithSmallestTag()
{
    QFETCH(qint32, value);
    QFETCH(QByteArray, bytes);

    QByteArray out;
    // Checks the exact encoding first, then that the reader takes back the same value and consumes
    // every byte.
    TypedWriter(out).writeInteger(value);
    // Comparing the hex forms makes a failure print both byte sequences readably.
    QCOMPARE(out.toHex(' '), bytes.toHex(' '));

    TypedReader reader(out);
    QCOMPARE(reader.readInteger(), value);
    QVERIFY(reader.ok());
    QVERIFY(reader.atEnd());
}

void TestTypedStream::writesStringInShortestForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // An empty text does not follow the ASCII rule: it is written as a wide string with count 0.
    QTest::newRow("empty is a wide string") << QString() << hex("12 00 00 00 00");
    QTest::newRow("ascii") << QStringLiteral("abc") << hex("06 03 61 62 63");
    QTest::newRow("255 ascii characters fit a short string")
        << QString(255, u'x') << hex("06 FF") + QByteArray(255, 'x');
    QTest::newRow("256 ascii characters need a long string")
        << QString(256, u'x') << hex("0C 00 01 00 00") + QByteArray(256, 'x');
    // NUL and control characters count as 7-bit, so they stay in a short string.
    QTest::newRow("control characters stay 7-bit")
        << QStringLiteral("a\tb\r\n") + QChar(0) << hex("06 06 61 09 62 0D 0A 00");
    QTest::newRow("accented letter among ascii is utf-8")
        << QStringLiteral("caf\u00E9") << hex("14 05 00 00 00 63 61 66 C3 A9");
    QTest::newRow("only accented letters tie and go wide")
        << QStringLiteral("\u00E9\u00E8") << hex("12 02 00 00 00 E9 00 E8 00");
    QTest::newRow("euro sign alone is wide") << QStringLiteral("\u20AC") << hex("12 01 00 00 00 AC 20");
    QTest::newRow("cjk is wide")
        << QStringLiteral("\u4E2D\u6587") << hex("12 02 00 00 00 2D 4E 87 65");
    QTest::newRow("one cjk among ascii ties and goes wide")
        << QStringLiteral("a\u4E2D") << hex("12 02 00 00 00 61 00 2D 4E");
    QTest::newRow("one cjk among two ascii is utf-8")
        << QStringLiteral("ab\u4E2D") << hex("14 05 00 00 00 61 62 E4 B8 AD");
    // U+1F600 takes two UTF-16 code units (4 bytes) or 4 UTF-8 bytes, a tie, so it goes wide. One
    // extra ASCII letter makes it 5 bytes against 6 and flips it to UTF-8.
    QTest::newRow("surrogate pair alone is wide")
        << QStringLiteral("\U0001F600") << hex("12 02 00 00 00 3D D8 00 DE");
    QTest::newRow("surrogate pair among ascii is utf-8")
        << QStringLiteral("a\U0001F600") << hex("14 05 00 00 00 61 F0 9F 98 80");
}

void TestTypedStream::writesStringInShortestForm()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QByteArray out;
    // Encoding only; decoding of each form is covered by readsEachKindFromEachTag and
    // roundTripsStrings.
    TypedWriter(out).writeString(text);
    QCOMPARE(out.toHex(' '), bytes.toHex(' '));
}

void TestTypedStream::writesFixedSizeValues_data()
{
    // Rows for kinds whose encoding size does not depend on the value. Currency values are the raw
    // integer scaled by 10000, so raw 12345 is 1.2345 and raw -1 is -0.0001. Float values are
    // written as 10-byte extended numbers: eight mantissa bytes with an explicit leading one, then
    // a two-byte sign-and-exponent word, so 1.0 is mantissa 8000000000000000 and word 3FFF.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("list begin") << Kind::ListBegin << QVariant() << hex("01");
    QTest::newRow("list end") << Kind::ListEnd << QVariant() << hex("00");
    QTest::newRow("true") << Kind::Boolean << QVariant(true) << hex("09");
    QTest::newRow("false") << Kind::Boolean << QVariant(false) << hex("08");
    QTest::newRow("single 1.5") << Kind::Single << QVariant(1.5f) << hex("0F 00 00 C0 3F");
    QTest::newRow("single -0.1") << Kind::Single << QVariant(-0.1f) << hex("0F CD CC CC BD");
    QTest::newRow("currency 1.2345")
        << Kind::Currency << QVariant(qlonglong(12345)) << hex("10 39 30 00 00 00 00 00 00");
    QTest::newRow("currency -0.0001")
        << Kind::Currency << QVariant(qlonglong(-1)) << hex("10 FF FF FF FF FF FF FF FF");

    QTest::newRow("float 1") << Kind::Float << floatValue(1.0)
                             << hex("05 00 00 00 00 00 00 00 80 FF 3F");
    QTest::newRow("float -2.5") << Kind::Float << floatValue(-2.5)
                                << hex("05 00 00 00 00 00 00 00 A0 00 C0");
    QTest::newRow("float 0") << Kind::Float << floatValue(0.0)
                             << hex("05 00 00 00 00 00 00 00 00 00 00");
    QTest::newRow("float -0") << Kind::Float << floatValue(-0.0)
                              << hex("05 00 00 00 00 00 00 00 00 00 80");
    QTest::newRow("float 0.1") << Kind::Float << floatValue(0.1)
                               << hex("05 00 D0 CC CC CC CC CC CC FB 3F");
    QTest::newRow("float 1e-300") << Kind::Float << floatValue(1e-300)
                                  << hex("05 00 C8 9A C7 17 FE 70 AB 1A 3C");
    QTest::newRow("float 1e300") << Kind::Float << floatValue(1e300)
                                 << hex("05 00 E0 AC 03 40 E4 21 BF E3 43");
    QTest::newRow("float largest double") << Kind::Float << floatValue(DBL_MAX)
                                          << hex("05 00 F8 FF FF FF FF FF FF FE 43");
    QTest::newRow("float smallest normal double") << Kind::Float << floatValue(DBL_MIN)
                                                  << hex("05 00 00 00 00 00 00 00 80 01 3C");
    // A double subnormal becomes normal in the wider extended exponent range, so its stored
    // mantissa again starts with the top bit set (top byte 93).
    QTest::newRow("float subnormal double is normalized")
        << Kind::Float << floatValue(-1e-310) << hex("05 00 00 58 31 87 5B 44 93 F9 BB");
    QTest::newRow("float smallest subnormal double")
        << Kind::Float << floatValue(std::numeric_limits<double>::denorm_min())
        << hex("05 00 00 00 00 00 00 00 80 CD 3B");
    QTest::newRow("float infinity") << Kind::Float << floatValue(kInfinity)
                                    << hex("05 00 00 00 00 00 00 00 80 FF 7F");
    QTest::newRow("float -infinity") << Kind::Float << floatValue(-kInfinity)
                                     << hex("05 00 00 00 00 00 00 00 80 FF FF");
    // Only the quiet NaN is pinned here; the read-back check below tests NaN-ness rather than
    // bits.
    QTest::newRow("float quiet nan") << Kind::Float
                                     << floatValue(std::numeric_limits<double>::quiet_NaN())
                                     << hex("05 00 00 00 00 00 00 00 C0 FF 7F");
}

void TestTypedStream::writesFixedSizeValues()
{
    QFETCH(Kind, kind);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, bytes);

    // For each row, writes one value, compares the bytes, then reads them back with readOne and
    // checks that the whole buffer was consumed without error.
    QByteArray out;
    TypedWriter writer(out);
    switch (kind) {
    case Kind::ListBegin:
        writer.writeListBegin();
        break;
    case Kind::ListEnd:
        writer.writeListEnd();
        break;
    case Kind::Boolean:
        writer.writeBoolean(value.toBool());
        break;
    case Kind::Single:
        writer.writeSingle(value.toFloat());
        break;
    case Kind::Currency:
        writer.writeCurrency(Currency::fromRaw(value.toLongLong()));
        break;
    case Kind::Float:
        // The column carries the double's bit pattern, so bit_cast restores the exact value, -0.0
        // and NaN included.
        writer.writeFloat(std::bit_cast<double>(quint64(value.toULongLong())));
        break;
    // Integer and String have tables of their own and never appear in this one.
    case Kind::Integer:
    case Kind::String:
        QFAIL("covered by their own tables");
    }
    QCOMPARE(out.toHex(' '), bytes.toHex(' '));

    TypedReader reader(out);
    const QVariant back = readOne(reader, kind);
    QVERIFY(reader.ok());
    QVERIFY(reader.atEnd());
    // NaN is checked with isnan alone, so the test does not depend on the exact NaN bits that come
    // back. List rows carry an invalid QVariant and skip the value check.
    if (kind == Kind::Float && std::isnan(std::bit_cast<double>(quint64(value.toULongLong()))))
        QVERIFY(std::isnan(std::bit_cast<double>(quint64(back.toULongLong()))));
    else if (value.isValid())
        QCOMPARE(back, value);
}

void TestTypedStream::readsExtendedRoundedToDouble_data()
{
    // Sign-and-exponent word first for readability; the bytes are stored mantissa first.
    QTest::addColumn<quint16>("signExponent");
    // Each row gives an extended value and the double bits it must round to. The 64-bit mantissa
    // has an explicit integer bit, so 53 bits are kept and 11 dropped, and a dropped part of
    // exactly 0x400 is a tie that rounds to an even kept mantissa. With exponent 3FFF (1.0's
    // exponent), 0x...3FF rounds down to 1.0 and 0x...401 rounds up one ulp. 0x...C00 is a tie
    // over an odd kept bit (0x800), so it goes up to 1.0 plus two ulps.
    QTest::addColumn<quint64>("mantissa");
    QTest::addColumn<quint64>("expected");

    const quint64 one = 0x3FF0000000000000;
    const quint64 inf = 0x7FF0000000000000;
    QTest::newRow("one") << quint16(0x3FFF) << Q_UINT64_C(0x8000000000000000) << one;
    QTest::newRow("below half rounds down")
        << quint16(0x3FFF) << Q_UINT64_C(0x80000000000003FF) << one;
    QTest::newRow("half to even rounds down")
        << quint16(0x3FFF) << Q_UINT64_C(0x8000000000000400) << one;
    QTest::newRow("above half rounds up")
        << quint16(0x3FFF) << Q_UINT64_C(0x8000000000000401) << one + 1;
    QTest::newRow("half to even rounds up")
        << quint16(0x3FFF) << Q_UINT64_C(0x8000000000000C00) << one + 2;
    // All 53 kept bits are set and the tie rounds up over an odd last bit, so the carry ripples
    // out and the result is 2.0 with the next exponent.
    QTest::newRow("carry moves to the next binade")
        << quint16(0x3FFF) << Q_UINT64_C(0xFFFFFFFFFFFFFC00) << bitsOf(2.0);
    QTest::newRow("negative keeps its sign")
        << quint16(0xC000) << Q_UINT64_C(0xA000000000000000) << bitsOf(-2.5);
    // Exponent 43FE is 3FFF plus 1023, the largest double exponent, and 0x...F800 keeps all 53
    // bits set, which is DBL_MAX. The next row's tie over that odd last bit rounds past it to
    // infinity.
    QTest::newRow("largest double") << quint16(0x43FE) << Q_UINT64_C(0xFFFFFFFFFFFFF800)
                                    << bitsOf(DBL_MAX);
    QTest::newRow("rounding up past the largest double is infinity")
        << quint16(0x43FE) << Q_UINT64_C(0xFFFFFFFFFFFFFC00) << inf;
    QTest::newRow("beyond double range is infinity")
        << quint16(0x7FFE) << Q_UINT64_C(0x8000000000000000) << inf;
    QTest::newRow("negative beyond double range is -infinity")
        << quint16(0xC400) << Q_UINT64_C(0x8000000000000000) << (inf | Q_UINT64_C(1) << 63);
    // Exponent 3C00 is 1023 below 3FFF, just under the normal double range, and an all-ones
    // mantissa rounds up to DBL_MIN.
    QTest::newRow("just below the smallest normal rounds up to it")
        << quint16(0x3C00) << Q_UINT64_C(0xFFFFFFFFFFFFFFFF) << bitsOf(DBL_MIN);
    // At exponent 3BFF (2^-1024), a double subnormal's last bit sits at mantissa bit 13 (0x2000).
    // The low 0x3000 is therefore one and a half of those units, a tie between 1 and 2 that goes
    // to the even 2 on top of fraction 0x0006000000000000.
    QTest::newRow("subnormal rounds half to even")
        << quint16(0x3BFF) << Q_UINT64_C(0xC000000000003000) << Q_UINT64_C(0x0006000000000002);
    // Exponent 3BCD is 2^-1074, the smallest subnormal, giving bit pattern 1. At 3BCC the value is
    // exactly half of it and ties to zero, while one extra mantissa bit tips it up to 1.
    QTest::newRow("smallest subnormal") << quint16(0x3BCD) << Q_UINT64_C(0x8000000000000000)
                                        << Q_UINT64_C(1);
    QTest::newRow("half the smallest subnormal ties to zero")
        << quint16(0x3BCC) << Q_UINT64_C(0x8000000000000000) << Q_UINT64_C(0);
    QTest::newRow("just over half the smallest subnormal")
        << quint16(0x3BCC) << Q_UINT64_C(0x8000000000000001) << Q_UINT64_C(1);
    QTest::newRow("far below double range is zero")
        << quint16(0x0001) << Q_UINT64_C(0x8000000000000000) << Q_UINT64_C(0);
    // Exponent 0 with the sign set lies far below the double range, so only the sign survives.
    QTest::newRow("negative denormal is -0")
        << quint16(0x8000) << Q_UINT64_C(0x0000000000000001) << (Q_UINT64_C(1) << 63);
    // Exponent 7FFF with a zero fraction below the integer bit is infinity whether or not that bit
    // is set. The two NaN rows come back as the quiet NaN 7FF8000000000000, the second with its
    // sign bit kept.
    QTest::newRow("infinity") << quint16(0x7FFF) << Q_UINT64_C(0x8000000000000000) << inf;
    QTest::newRow("infinity without integer bit")
        << quint16(0x7FFF) << Q_UINT64_C(0) << inf;
    QTest::newRow("quiet nan") << quint16(0x7FFF) << Q_UINT64_C(0xC000000000000000)
                               << Q_UINT64_C(0x7FF8000000000000);
    QTest::newRow("signalling nan stays a nan")
        << quint16(0xFFFF) << Q_UINT64_C(0x8000000000000001) << Q_UINT64_C(0xFFF8000000000000);
}

void TestTypedStream::readsExtendedRoundedToDouble()
{
    QFETCH(quint16, signExponent);
    QFETCH(quint64, mantissa);
    QFETCH(quint64, expected);

    // Builds the 11 bytes by hand: the vaExtended tag, the mantissa little-endian at offset 1,
    // then the sign-and-exponent word at offset 9. The two writes fill all ten bytes that resize
    // adds.
    QByteArray bytes(1, char(vaExtended));
    bytes.resize(11);
    qToLittleEndian(mantissa, bytes.data() + 1);
    qToLittleEndian(signExponent, bytes.data() + 9);

    TypedReader reader(bytes);
    const double value = reader.readFloat();
    QVERIFY(reader.ok());
    // Bit patterns are compared as hex text so a failure shows both values readably.
    QCOMPARE(QString::number(bitsOf(value), 16), QString::number(expected, 16));
}

void TestTypedStream::extendedHoldsEveryDouble_data()
{
    // Every double, signs and subnormals included, must survive the trip to extended and back
    // unchanged, since extended has a wider exponent range and a longer mantissa.
    QTest::addColumn<double>("value");

    QTest::newRow("pi") << std::numbers::pi;
    QTest::newRow("a price") << 1234.5678;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("largest") << DBL_MAX;
    QTest::newRow("smallest normal") << DBL_MIN;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("odd subnormal") << -3 * std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest subnormal") << DBL_MIN - std::numeric_limits<double>::denorm_min();
    QTest::newRow("-infinity") << -kInfinity;
}

void TestTypedStream::extendedHoldsEveryDouble()
{
    QFETCH(double, value);

    // Works on the 10 payload bytes directly, with no tag, through the free conversion functions.
    char bytes[10];
    doubleToExtended(value, bytes);
    QCOMPARE(bitsOf(extendedToDouble(bytes)), bitsOf(value));
}

void TestTypedStream::readsEachKindFromEachTag_data()
{
    // Each row names the kind asked for, the input bytes, the expected value, the expected error
    // text (empty for success) and how far position() must have moved. Every failing row expects 0
    // consumed, since a failed read moves nothing.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("consumed");

    const QVariant none;
    // list marks
    QTest::newRow("list begin") << Kind::ListBegin << hex("01") << none << QString() << 1LL;
    QTest::newRow("list begin over list end") << Kind::ListBegin << hex("00") << none << kInvalid << 0LL;
    QTest::newRow("list begin over integer") << Kind::ListBegin << hex("02 01") << none << kInvalid << 0LL;
    QTest::newRow("list begin at end") << Kind::ListBegin << QByteArray() << none << kPastEnd << 0LL;
    QTest::newRow("list end") << Kind::ListEnd << hex("00") << none << QString() << 1LL;
    QTest::newRow("list end over string") << Kind::ListEnd << hex("06 00") << none << kInvalid << 0LL;
    QTest::newRow("list end at end") << Kind::ListEnd << QByteArray() << none << kPastEnd << 0LL;

    // integer
    QTest::newRow("integer from int8") << Kind::Integer << hex("02 FF") << QVariant(-1) << QString() << 2LL;
    QTest::newRow("integer from int16") << Kind::Integer << hex("03 D4 FE") << QVariant(-300) << QString() << 3LL;
    QTest::newRow("integer from int32") << Kind::Integer << hex("04 A0 86 01 00") << QVariant(100000) << QString() << 5LL;
    // The 8-byte tag 13 is refused even when the value, here 5, would fit.
    QTest::newRow("integer from int64") << Kind::Integer << hex("13 05 00 00 00 00 00 00 00") << QVariant(0) << kInvalid << 0LL;
    QTest::newRow("integer from true") << Kind::Integer << hex("09") << QVariant(0) << kInvalid << 0LL;
    QTest::newRow("integer from single") << Kind::Integer << hex("0F 00 00 80 3F") << QVariant(0) << kInvalid << 0LL;
    QTest::newRow("integer from string") << Kind::Integer << hex("06 01 35") << QVariant(0) << kInvalid << 0LL;
    QTest::newRow("integer from unknown tag") << Kind::Integer << hex("07 00") << QVariant(0) << kInvalid << 0LL;
    QTest::newRow("integer at end") << Kind::Integer << QByteArray() << QVariant(0) << kPastEnd << 0LL;

    // boolean: never fails on a tag, consumes only the tag
    QTest::newRow("boolean from true") << Kind::Boolean << hex("09") << QVariant(true) << QString() << 1LL;
    QTest::newRow("boolean from false") << Kind::Boolean << hex("08") << QVariant(false) << QString() << 1LL;
    // Any tag other than 09 reads as false, and the payload after it, here 01, is left in place.
    QTest::newRow("boolean from integer") << Kind::Boolean << hex("02 01") << QVariant(false) << QString() << 1LL;
    QTest::newRow("boolean from list end") << Kind::Boolean << hex("00") << QVariant(false) << QString() << 1LL;
    QTest::newRow("boolean from unknown tag") << Kind::Boolean << hex("07") << QVariant(false) << QString() << 1LL;
    QTest::newRow("boolean at end") << Kind::Boolean << QByteArray() << QVariant(false) << kPastEnd << 0LL;

    // single
    QTest::newRow("single from single") << Kind::Single << hex("0F 00 00 C0 3F") << QVariant(1.5f) << QString() << 5LL;
    QTest::newRow("single from int8") << Kind::Single << hex("02 FD") << QVariant(-3.0f) << QString() << 2LL;
    QTest::newRow("single from int16") << Kind::Single << hex("03 E8 03") << QVariant(1000.0f) << QString() << 3LL;
    // 01 00 00 01 little-endian is 16777217 (2^24 + 1), which a float cannot hold, so it rounds to
    // 16777216.
    QTest::newRow("single from int32 rounds") << Kind::Single << hex("04 01 00 00 01") << QVariant(16777216.0f) << QString() << 5LL;
    // Single reads accept the 8-byte tag that Integer reads refuse; 2^40 is exact in a float.
    QTest::newRow("single from int64") << Kind::Single << hex("13 00 00 00 00 00 01 00 00") << QVariant(1099511627776.0f) << QString() << 9LL;
    // Extended, double and currency tags are refused rather than narrowed.
    QTest::newRow("single from extended") << Kind::Single << hex("05 00 00 00 00 00 00 00 80 FF 3F") << QVariant(0.0f) << kInvalid << 0LL;
    QTest::newRow("single from double") << Kind::Single << hex("15 00 00 00 00 00 00 F0 3F") << QVariant(0.0f) << kInvalid << 0LL;
    QTest::newRow("single from currency") << Kind::Single << hex("10 10 27 00 00 00 00 00 00") << QVariant(0.0f) << kInvalid << 0LL;
    QTest::newRow("single from unknown tag") << Kind::Single << hex("07") << QVariant(0.0f) << kInvalid << 0LL;

    // currency
    QTest::newRow("currency from currency") << Kind::Currency << hex("10 39 30 00 00 00 00 00 00") << QVariant(12345LL) << QString() << 9LL;
    // Integers are scaled by 10000 into the raw currency value, so 5 becomes 50000 and -300
    // becomes -3000000.
    QTest::newRow("currency from int8 5 is 5.0000") << Kind::Currency << hex("02 05") << QVariant(50000LL) << QString() << 2LL;
    QTest::newRow("currency from int16") << Kind::Currency << hex("03 D4 FE") << QVariant(-3000000LL) << QString() << 3LL;
    QTest::newRow("currency from int32") << Kind::Currency << hex("04 A0 86 01 00") << QVariant(1000000000LL) << QString() << 5LL;
    // 0xE8D4A51000 is 10^12, scaled to 10^16.
    QTest::newRow("currency from int64") << Kind::Currency << hex("13 00 10 A5 D4 E8 00 00 00") << QVariant(10000000000000000LL) << QString() << 9LL;
    // 0x0100000000000000 is 2^56, and times 10000 it exceeds the qint64 range, so the read fails
    // instead of wrapping.
    QTest::newRow("currency from int64 too large to scale") << Kind::Currency << hex("13 00 00 00 00 00 00 00 01") << QVariant(0LL) << kInvalid << 0LL;
    QTest::newRow("currency from single") << Kind::Currency << hex("0F 00 00 C0 3F") << QVariant(0LL) << kInvalid << 0LL;
    QTest::newRow("currency from extended") << Kind::Currency << hex("05 00 00 00 00 00 00 00 80 FF 3F") << QVariant(0LL) << kInvalid << 0LL;
    QTest::newRow("currency from unknown tag") << Kind::Currency << hex("07") << QVariant(0LL) << kInvalid << 0LL;

    // float
    QTest::newRow("float from extended") << Kind::Float << hex("05 00 00 00 00 00 00 00 A0 00 C0") << floatValue(-2.5) << QString() << 11LL;
    QTest::newRow("float from double") << Kind::Float << hex("15 9A 99 99 99 99 99 B9 3F") << floatValue(0.1) << QString() << 9LL;
    QTest::newRow("float from int8") << Kind::Float << hex("02 F9") << floatValue(-7.0) << QString() << 2LL;
    QTest::newRow("float from int16") << Kind::Float << hex("03 00 80") << floatValue(-32768.0) << QString() << 3LL;
    QTest::newRow("float from int32") << Kind::Float << hex("04 FF FF FF 7F") << floatValue(2147483647.0) << QString() << 5LL;
    // 0x0010000000000000 is 2^52, exact in a double.
    QTest::newRow("float from int64") << Kind::Float << hex("13 00 00 00 00 00 00 10 00") << floatValue(4503599627370496.0) << QString() << 9LL;
    QTest::newRow("float from single") << Kind::Float << hex("0F 00 00 C0 3F") << floatValue(0.0) << kInvalid << 0LL;
    QTest::newRow("float from currency") << Kind::Float << hex("10 10 27 00 00 00 00 00 00") << floatValue(0.0) << kInvalid << 0LL;
    QTest::newRow("float from string") << Kind::Float << hex("06 01 31") << floatValue(0.0) << kInvalid << 0LL;
    QTest::newRow("float from unknown tag") << Kind::Float << hex("07") << floatValue(0.0) << kInvalid << 0LL;

    // string
    QTest::newRow("string from short string") << Kind::String << hex("06 03 61 62 63") << QVariant(QStringLiteral("abc")) << QString() << 5LL;
    QTest::newRow("string from empty short string") << Kind::String << hex("06 00") << QVariant(QString()) << QString() << 2LL;
    // Byte strings (tags 06 and 0C) are decoded through a single-byte code page, which here maps
    // 80 to U+20AC, E9 to U+00E9 and 9F to U+0178.
    QTest::newRow("short string in the ansi code page") << Kind::String << hex("06 03 80 E9 9F") << QVariant(QStringLiteral("\u20AC\u00E9\u0178")) << QString() << 5LL;
    QTest::newRow("long string in the ansi code page, its special last") << Kind::String << hex("0C 04 00 00 00 41 FF A0 80") << QVariant(QStringLiteral("A\u00FF\u00A0\u20AC")) << QString() << 9LL;
    QTest::newRow("string from long string") << Kind::String << hex("0C 02 00 00 00 48 E9") << QVariant(QStringLiteral("H\u00E9")) << QString() << 7LL;
    // A lone high surrogate in a wide string is passed through as the QChar 0xD83D rather than
    // rejected.
    QTest::newRow("string from wide string") << Kind::String << hex("12 02 00 00 00 AC 20 3D D8") << QVariant(QStringLiteral("\u20AC") + QChar(0xD83D)) << QString() << 9LL;
    QTest::newRow("string from utf-8 string") << Kind::String << hex("14 02 00 00 00 C3 A9") << QVariant(QStringLiteral("\u00E9")) << QString() << 7LL;
    QTest::newRow("string from integer") << Kind::String << hex("02 41") << QVariant(QString()) << kInvalid << 0LL;
    QTest::newRow("string from list end") << Kind::String << hex("00") << QVariant(QString()) << kInvalid << 0LL;
    QTest::newRow("string from unknown tag") << Kind::String << hex("07 01 41") << QVariant(QString()) << kInvalid << 0LL;
    QTest::newRow("string at end") << Kind::String << QByteArray() << QVariant(QString()) << kPastEnd << 0LL;
}

void TestTypedStream::readsEachKindFromEachTag()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, value);
    QFETCH(QString, error);
    QFETCH(qint64, consumed);

    // Checks value, error text, offset and position together. A successful read reports
    // errorOffset -1, and each failing row's value starts at offset 0.
    TypedReader reader(bytes);
    const QVariant read = readOne(reader, kind);
    QCOMPARE(reader.errorString(), error);
    QCOMPARE(reader.ok(), error.isEmpty());
    QCOMPARE(reader.errorOffset(), error.isEmpty() ? -1 : 0);
    QCOMPARE(reader.position(), consumed);
    // Rows with an invalid value (the list marks) have nothing to compare.
    if (value.isValid())
        QCOMPARE(read, value);

    if (kind == Kind::String) {
        // A shared text reads as the plain one, the first time and when met again.
        SharedTexts shared;
        // The bytes are doubled so the second read meets a text already held in shared.
        const QByteArray twice = bytes + bytes;
        TypedReader sharing(twice);
        // After a failed first read the error sticks, so only one round is checked.
        for (int round = 0; round < (error.isEmpty() ? 2 : 1); ++round) {
            QCOMPARE(QVariant(sharing.readString(shared)), read);
            QCOMPARE(sharing.errorString(), error);
            // Position advances one value per successful round, e.g. 5 and then 10 for abc.
            QCOMPARE(sharing.position(), consumed * (round + 1));
        }
    }
}

void TestTypedStream::sharesEqualTexts()
{
    // Six texts are written, then a seventh, Album 3 again, is appended by hand as a long string.
    // Reading all seven through one SharedTexts must give equal values, with storage shared where
    // the text matches.
    QByteArray out;
    TypedWriter writer(out);
    const QStringList texts = {QStringLiteral("Album 3"), QStringLiteral("album 3"), QStringLiteral("Album 3"),
                               QStringLiteral("M\u00FCnchen"), QStringLiteral("Album 3"), QStringLiteral("M\u00FCnchen")};
    for (const QString &text : texts)
        writer.writeString(text);
    // The same text stored in another encoding is read as the same text.
    out.append(hex("0C 07 00 00 00") + QByteArray("Album 3"));

    SharedTexts shared;
    TypedReader reader(out);
    QList<QString> read;
    // The <= also reads the appended seventh text.
    for (qsizetype i = 0; i <= texts.size(); ++i)
        read.append(reader.readString(shared));
    QVERIFY(reader.ok());
    QVERIFY(reader.atEnd());
    QCOMPARE(read, texts + QStringList{QStringLiteral("Album 3")});
    // Equal texts come back with one data pointer, while album 3 differs only in case and keeps
    // its own.
    QCOMPARE(read[2].constData(), read[0].constData());
    QCOMPARE(read[4].constData(), read[0].constData());
    QCOMPARE(read[5].constData(), read[3].constData());
    QVERIFY(read[1].constData() != read[0].constData());
}

void TestTypedStream::failsOnTruncatedValue_data()
{
    // Each value in the table is complete; the test feeds every strictly shorter prefix of it.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("int16") << Kind::Integer << hex("03 D4 FE");
    QTest::newRow("int32") << Kind::Integer << hex("04 A0 86 01 00");
    // This int64 row reads as Currency because Integer reads refuse tag 13 outright.
    QTest::newRow("int64") << Kind::Currency << hex("13 00 10 A5 D4 E8 00 00 00");
    QTest::newRow("single") << Kind::Single << hex("0F 00 00 C0 3F");
    QTest::newRow("currency") << Kind::Currency << hex("10 39 30 00 00 00 00 00 00");
    QTest::newRow("extended") << Kind::Float << hex("05 00 00 00 00 00 00 00 80 FF 3F");
    QTest::newRow("double") << Kind::Float << hex("15 9A 99 99 99 99 99 B9 3F");
    QTest::newRow("short string") << Kind::String << hex("06 03 61 62 63");
    QTest::newRow("long string") << Kind::String << hex("0C 02 00 00 00 48 69");
    QTest::newRow("wide string") << Kind::String << hex("12 02 00 00 00 AC 20 2D 4E");
    QTest::newRow("utf-8 string") << Kind::String << hex("14 02 00 00 00 C3 A9");
}

void TestTypedStream::failsOnTruncatedValue()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, bytes);

    // A whole value before the cut, so the offset is seen to name the truncated value.
    const QByteArray lead = hex("09");
    // Cut 0 leaves only the leading boolean, so even the value's tag is missing. Every prefix must
    // fail with kPastEnd at offset 1, leave the position at 1 and return the kind's empty value.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        const QByteArray truncated = lead + bytes.left(cut); // outlives the reader
        TypedReader reader(truncated);
        QVERIFY(reader.readBoolean());
        const QVariant read = readOne(reader, kind);
        QVERIFY2(!reader.ok(), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QCOMPARE(reader.errorString(), kPastEnd);
        QCOMPARE(reader.errorOffset(), 1);
        QCOMPARE(reader.position(), 1);
        QCOMPARE(read, emptyValue(kind));
    }

    // The same value uncut must read cleanly, so the failures above come from the cut and not from
    // the row.
    const QByteArray complete = lead + bytes;
    TypedReader whole(complete);
    whole.readBoolean();
    readOne(whole, kind);
    QVERIFY(whole.ok());
    QVERIFY(whole.atEnd());
}

void TestTypedStream::rejectsDamagedLength_data()
{
    // Each row is a string whose stated length cannot be met by the bytes after it.
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("long string longer than the data") << hex("0C FF FF FF 7F 41 42 43");
    QTest::newRow("long string negative length") << hex("0C FF FF FF FF 41 42 43");
    QTest::newRow("utf-8 string smallest negative length") << hex("14 00 00 00 80 41 42 43");
    // 0x80000000 code units are 2^32 bytes, which is 0 in 32 bits, and 0x40000000 doubles to 2^31,
    // just past the signed 32-bit range.
    QTest::newRow("wide string count whose byte size wraps 32 bits") << hex("12 00 00 00 80 41 00");
    QTest::newRow("wide string count doubling to 2^31") << hex("12 00 00 00 40 41 00");
    QTest::newRow("wide string largest count") << hex("12 FF FF FF 7F 41 00");
    // A count of 2 needs 4 payload bytes and only 3 follow.
    QTest::newRow("wide string half a code unit short") << hex("12 02 00 00 00 41 00 42");
    QTest::newRow("short string one byte short") << hex("06 04 41 42 43");
}

void TestTypedStream::rejectsDamagedLength()
{
    QFETCH(QByteArray, bytes);

    // A good one-character string comes first, so the failure must be reported at offset 3, where
    // the damaged string's tag sits.
    const QByteArray lead = hex("06 01 41");
    const QByteArray damaged = lead + bytes;
    TypedReader reader(damaged);
    QCOMPARE(reader.readString(), QStringLiteral("A"));
    QCOMPARE(reader.readString(), QString());
    QCOMPARE(reader.errorString(), kPastEnd);
    QCOMPARE(reader.errorOffset(), lead.size());
    QCOMPARE(reader.position(), lead.size());
}

void TestTypedStream::firstErrorSticks()
{
    // integer 1, an unknown tag, then values that would read fine on their own
    const QByteArray bytes = hex("02 01 07 09 06 01 41 00");
    TypedReader reader(bytes);
    QCOMPARE(reader.readInteger(), 1);
    // Before any failure peekType shows the raw tag byte, even one that no read accepts.
    QCOMPARE(reader.peekType(), TValueType(0x07));
    QCOMPARE(reader.readInteger(), 0);
    QCOMPARE(reader.errorString(), kInvalid);
    QCOMPARE(reader.errorOffset(), 2);

    // A boolean read would consume the unknown tag if the failure did not stick.
    QCOMPARE(reader.readBoolean(), false);
    QCOMPARE(reader.readString(), QString());
    reader.readListEnd();
    QCOMPARE(reader.readCurrency(), Currency{});
    QCOMPARE(reader.position(), 2);
    // Once a read has failed, peekType reports vaNull instead of the tag at the stuck position.
    QCOMPARE(reader.peekType(), vaNull);
    QCOMPARE(reader.errorString(), kInvalid);
    QCOMPARE(reader.errorOffset(), 2);
}

void TestTypedStream::booleanOverIntegerLeavesReaderMisaligned()
{
    // Boolean reads consume only the tag, so reading a boolean where an integer was written leaves
    // the integer's payload to be taken as the next tag.
    QByteArray out;
    TypedWriter writer(out);
    writer.writeInteger(5);
    writer.writeInteger(7);

    TypedReader reader(out);
    QCOMPARE(reader.readBoolean(), false);
    QVERIFY(reader.ok());
    QCOMPARE(reader.position(), 1);
    // The payload byte 05 is now taken for a tag: vaExtended, which is no integer.
    QCOMPARE(reader.peekType(), vaExtended);
    // The failure offset is 1, the misread payload byte, not 2, where the second integer begins.
    QCOMPARE(reader.readInteger(), 0);
    QCOMPARE(reader.errorString(), kInvalid);
    QCOMPARE(reader.errorOffset(), 1);
}

void TestTypedStream::roundTripsStrings_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("ascii with a nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("300 ascii characters") << QString(300, u'z');
    QTest::newRow("300 accented letters") << QString(300, u'\u00FC');
    QTest::newRow("latin mixed") << QStringLiteral("Zw\u00F6lf Gro\u00DFe M\u00FCnzen, 1\u20AC");
    QTest::newRow("cjk") << QStringLiteral("\u4E2D\u56FD\u94F6\u5E01");
    QTest::newRow("emoji among ascii") << QStringLiteral("ok \U0001F600 ok");
    QTest::newRow("windows-1252 specials") << QStringLiteral("\u2018quoted\u2019 \u2013 \u0160");
}

void TestTypedStream::roundTripsStrings()
{
    QFETCH(QString, text);

    QByteArray out;
    // Writes and reads back without SharedTexts, checking the exact text and that nothing is left
    // over.
    TypedWriter(out).writeString(text);
    TypedReader reader(out);
    QCOMPARE(reader.readString(), text);
    QVERIFY(reader.ok());
    QVERIFY(reader.atEnd());
}

void TestTypedStream::roundTripsASequenceOfEveryKind()
{
    // Writes one of each kind inside a list and reads them back in the same order, since each read
    // interprets only the bytes at the current position.
    QByteArray out;
    TypedWriter writer(out);
    writer.writeListBegin();
    writer.writeInteger(95466);
    writer.writeInteger(-1);
    writer.writeBoolean(true);
    writer.writeBoolean(false);
    writer.writeSingle(2.75f);
    writer.writeCurrency(Currency::fromRaw(-123456789));
    writer.writeFloat(31.1034768);
    writer.writeString(QStringLiteral("Buffalo nickel"));
    writer.writeString(QString());
    writer.writeString(QStringLiteral("\u00C9cu d'or"));
    writer.writeListEnd();

    TypedReader reader(out);
    QCOMPARE(reader.peekType(), vaList);
    reader.readListBegin();
    QCOMPARE(reader.readInteger(), 95466);
    QCOMPARE(reader.readInteger(), -1);
    QCOMPARE(reader.readBoolean(), true);
    QCOMPARE(reader.readBoolean(), false);
    QCOMPARE(reader.readSingle(), 2.75f);
    QCOMPARE(reader.readCurrency(), Currency::fromRaw(-123456789));
    QCOMPARE(bitsOf(reader.readFloat()), bitsOf(31.1034768));
    QCOMPARE(reader.readString(), QStringLiteral("Buffalo nickel"));
    QCOMPARE(reader.readString(), QString());
    QCOMPARE(reader.readString(), QStringLiteral("\u00C9cu d'or"));
    // The list end byte is still unread here, so atEnd must be false.
    QVERIFY(!reader.atEnd());
    reader.readListEnd();
    QVERIFY(reader.ok());
    QVERIFY(reader.atEnd());
    // At a clean end bytesLeft is 0, peekType reports vaNull as it does after a failure, and
    // errorOffset stays -1.
    QCOMPARE(reader.bytesLeft(), 0);
    QCOMPARE(reader.peekType(), vaNull);
    QCOMPARE(reader.errorOffset(), -1);
}

// Runs the slots without a GUI application; the .moc include that follows supplies the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTypedStream)
#include "test_typed_stream.moc"
