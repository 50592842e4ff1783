#include "tools/bullion_list.h"

#include "foundation/number_format.h"
#include "platform/file_io.h"
#include "collection/typed_stream.h"
#include "platform/folders.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>

namespace {

constexpr int kLeadingNumberWidth = 15;
constexpr quint8 kNoKey = 0xFF;

// Keys: 0 country, 1 description by its leading number, 2 metal, 3 weight, 4 value in cents.
constexpr std::array<std::array<quint8, 3>, 5> kSortKeys{{
    {0, 2, 3},
    {1, kNoKey, kNoKey},
    {2, 3, kNoKey},
    {3, 2, 0},
    {4, kNoKey, kNoKey},
}};

// The smallest stored line: two empty strings, the metal and the weight as one-byte integers,
// each a tag and one byte.
constexpr qint64 kSmallestLine = 4 * 2;
// No list of bullion items comes near; a larger file is refused before it is read.
constexpr qint64 kMaxBullionFileSize = qint64(64) << 20;

// Whole cents, truncated, as 64 bits: holdings past 21 million would wrap in 32. A line without
// a price (a metal code outside 0 to 3) counts as 0, as it is drawn; a product beyond money
// takes the nearest end of the range.
qint64 valueCents(const tBullionInfo &line, const SpotPrices &prices)
{
    if (line.Metal < 0 || line.Metal >= kBullionMetals)
        return 0;
    return (prices[std::size_t(line.Metal)] * line.weight).raw / (Currency::kScale / 100);
}

// Weights compare as numbers; a NaN read from a file ranks below every number, so the order
// stays a strict weak one.
std::strong_ordering compareWeights(double a, double b)
{
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    if (aNan || bNan)
        return bNan <=> aNan;
    if (a < b)
        return std::strong_ordering::less;
    if (a > b)
        return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

std::strong_ordering compareTexts(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) <=> 0;
}

struct SortLine {
    tBullionInfo *line;
    QString descriptionKey; // PadLeadingNumber of the description, made once per sort
    qint64 cents;
};

std::strong_ordering compareByKey(quint8 key, const SortLine &a, const SortLine &b)
{
    switch (key) {
    case 0:
        return compareTexts(a.line->Country, b.line->Country);
    case 1:
        return compareTexts(a.descriptionKey, b.descriptionKey);
    case 2:
        return a.line->Metal <=> b.line->Metal;
    case 3:
        return compareWeights(a.line->weight, b.line->weight);
    case 4:
        return a.cents <=> b.cents;
    default:
        return std::strong_ordering::equal;
    }
}

QString failure(const TypedReader &in, const QString &where)
{
    return QStringLiteral("%1 at byte %2 (%3)").arg(in.errorString()).arg(in.errorOffset()).arg(where);
}

} // namespace

QString bullionMetalName(qint32 metal)
{
    static const std::array<QString, kBullionMetals> names{QStringLiteral("Silver"), QStringLiteral("Gold"),
                                                          QStringLiteral("Palladium"), QStringLiteral("Platinum")};
    return metal >= 0 && metal < kBullionMetals ? names[std::size_t(metal)] : QString();
}

bool metalAmount(Currency price, double weight, Currency &value)
{
    // Two to the 63rd ten-thousandths and beyond is no amount.
    const double raw = double(price.raw) * weight;
    if (!std::isfinite(raw) || std::fabs(raw) >= 9.2233720368547758e18)
        return false;
    value = price * weight;
    return true;
}

bool bullionValue(const tBullionInfo &line, const SpotPrices &prices, Currency &value)
{
    if (line.Metal < 0 || line.Metal >= kBullionMetals)
        return false;
    return metalAmount(prices[std::size_t(line.Metal)], line.weight, value);
}

QString bullionValueText(const tBullionInfo &line, const SpotPrices &prices)
{
    Currency value;
    if (!bullionValue(line, prices, value))
        return QStringLiteral("  ");
    return formatCurrency(QStringLiteral("0.00"), value);
}

QString bullionWeightText(double weight)
{
    return formatNumber(QStringLiteral("0.#####"), weight);
}

QString PadLeadingNumber(const QString &text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits) >= u'0' && text.at(digits) <= u'9')
        ++digits;
    const QString padded = QString(kLeadingNumberWidth, u'0') + text.left(digits);
    return padded.right(kLeadingNumberWidth) + text.mid(digits);
}

bool SortBullionList(BullionList &list, int column, BullionSortState &state, const SpotPrices &prices)
{
    if (column < 0 || column >= int(kSortKeys.size()))
        return false;
    state.ReverseSort = column == state.Currsort ? !state.ReverseSort : false;
    state.Currsort = column;
    if (list.size() < 2)
        return false;

    const auto &keys = kSortKeys[std::size_t(column)];
    std::vector<SortLine> lines;
    lines.reserve(list.size());
    for (const auto &line : list) {
        lines.push_back({line.get(), keys[0] == 1 ? PadLeadingNumber(line->Description) : QString(),
                         keys[0] == 4 ? valueCents(*line, prices) : 0});
    }
    // A stable sort gives the order of repeated exchanges of neighbours that are out of order:
    // lines equal on every key keep their places, in either direction.
    const bool descending = state.ReverseSort;
    std::stable_sort(lines.begin(), lines.end(), [&keys, descending](const SortLine &a, const SortLine &b) {
        for (quint8 key : keys) {
            if (key == kNoKey)
                break;
            const std::strong_ordering order = compareByKey(key, a, b);
            if (order != 0)
                return descending ? order > 0 : order < 0;
        }
        return false;
    });

    bool moved = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (list[i].get() != lines[i].line) {
            moved = true;
            break;
        }
    }
    if (!moved)
        return false;
    for (auto &line : list)
        (void)line.release(); // owned again below, in the new order
    for (std::size_t i = 0; i < lines.size(); ++i)
        list[i].reset(lines[i].line);
    return true;
}

bool bullionListChanged(const BullionList &list, bool someDeleted)
{
    return someDeleted || std::any_of(list.begin(), list.end(), [](const auto &line) { return line->Changed; });
}

QByteArray bullionFileBytes(const BullionList &list)
{
    QByteArray bytes;
    TypedWriter out(bytes);
    out.writeListBegin();
    out.writeInteger(qint32(list.size()));
    for (const auto &line : list) {
        out.writeString(line->Country);
        out.writeString(line->Description);
        out.writeInteger(line->Metal);
        out.writeFloat(line->weight);
    }
    out.writeListEnd();
    return bytes;
}

bool readBullionFile(QByteArrayView bytes, BullionList &lines, QString *error)
{
    TypedReader in(bytes);
    in.readListBegin();
    const qint64 countAt = in.position();
    const qint32 count = in.readInteger();
    if (!in.ok()) {
        *error = failure(in, QStringLiteral("number of lines"));
        return false;
    }
    if (count < 0) {
        *error = QStringLiteral("impossible number of lines %1 at byte %2").arg(count).arg(countAt);
        return false;
    }
    // Never reserve more lines than the remaining bytes could hold.
    lines.reserve(lines.size() + std::size_t(std::min<qint64>(count, in.bytesLeft() / kSmallestLine + 1)));
    for (qint32 i = 0; i < count; ++i) {
        auto line = std::make_unique<tBullionInfo>();
        line->Country = in.readString();
        line->Description = in.readString();
        line->Metal = in.readInteger();
        line->weight = in.readFloat();
        if (!in.ok()) {
            *error = failure(in, QStringLiteral("line %1").arg(i + 1));
            return false;
        }
        lines.push_back(std::move(line));
    }
    in.readListEnd();
    if (!in.ok()) {
        *error = failure(in, QStringLiteral("end of the list"));
        return false;
    }
    return true;
}

QString bullionFilePath()
{
    return Folders::programFile(QString::fromLatin1(kBullionFileName));
}

bool LoadBullionFile(BullionList &lines, QString *error)
{
    const QString path = bullionFilePath();
    QByteArray bytes;
    QString reason;
    if (!readWholeFile(path, bytes, &reason, kMaxBullionFileSize) || !readBullionFile(bytes, lines, &reason)) {
        *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
        return false;
    }
    return true;
}

bool SaveBullionFile(const BullionList &list, bool someDeleted, QString *error)
{
    if (!bullionListChanged(list, someDeleted))
        return true;
    QString reason;
    QString cause;
    if (!writeFileSafely(bullionFilePath(), bullionFileBytes(list), &reason, &cause)) {
        *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(kBullionFileName), cause);
        return false;
    }
    return true;
}
