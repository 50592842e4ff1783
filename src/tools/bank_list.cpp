#include "tools/bank_list.h"

#include "collection/typed_stream.h"
#include "foundation/ansi_codepage.h"
#include "platform/file_io.h"
#include "foundation/text_utils.h"
#include "platform/folders.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace {

// The smallest stored bank: the charter, the name number and the five orders as one-byte
// integers (a tag and a byte each), the four texts empty (a tag and a zero length each).
constexpr qint64 kSmallestBank = 7 * 2 + 4 * 2;
// The national banks had some 14,000 charters; a file far larger is no bank list.
constexpr qint64 kMaxBankListFileSize = qint64(64) << 20;

struct Abbreviation {
    const char *abbreviation;
    const char *replacement;
};

// In this order, each at its first occurrence only; " C " (the bank's city) comes last.
constexpr std::array<Abbreviation, 5> kAbbreviations{{
    {" N ", " National "},
    {" NB ", " National Bank "},
    {" B ", " Bank "},
    {" TC ", " Trust Company "},
    {" NB&TC ", " National Bank & Trust Company "},
}};

QString failure(const TypedReader &in, const QString &where)
{
    return QStringLiteral("%1 at byte %2 (%3)").arg(in.errorString()).arg(in.errorOffset()).arg(where);
}

// A text value as the 8-bit text of its field: characters the code page lacks become "?", and
// the text is cut to the field's length. Texts stored as 8-bit text are that already.
QString readShortString(TypedReader &in, SharedTexts *shared, qsizetype length)
{
    const TValueType tag = in.peekType();
    const QString text = shared ? in.readString(*shared) : in.readString();
    if (tag == vaString || tag == vaLString)
        return text.size() > length ? text.left(length) : text;
    QByteArray bytes = toAnsi(text);
    if (bytes.size() > length)
        bytes.truncate(length);
    return fromAnsi(bytes);
}

} // namespace

QString ReplaceAbbreviation(const QString &text, const QString &abbreviation, const QString &replacement)
{
    const qsizetype at = text.indexOf(abbreviation);
    if (at < 0)
        return text;
    return text.left(at) + replacement + text.mid(at + abbreviation.size());
}

QString ExpandBankTitle(const QString &BankName, const QString &City)
{
    if (BankName == QLatin1String("X"))
        return trimBlanks(QStringLiteral("First National Bank Of ") + City);
    QString title = QLatin1Char(' ') + BankName + QLatin1Char(' ');
    for (const Abbreviation &a : kAbbreviations)
        title = ReplaceAbbreviation(title, QLatin1String(a.abbreviation), QLatin1String(a.replacement));
    title = ReplaceAbbreviation(title, QStringLiteral(" C "), QLatin1Char(' ') + City + QLatin1Char(' '));
    return trimBlanks(title);
}

QString bankColumnTitle(int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("Charter");
    case 1:
        return QStringLiteral("State");
    case 2:
        return QStringLiteral("County");
    case 3:
        return QStringLiteral("City");
    case 4:
        return QStringLiteral("Bank Name");
    default:
        return {};
    }
}

QString bankCellText(const tNBN &bank, int column)
{
    switch (column) {
    case 0:
        return QString::number(bank.Charter);
    case 1:
        return bank.State;
    case 2:
        return bank.County;
    case 3:
        return bank.City;
    case 4:
        return ExpandBankTitle(bank.BankName, bank.City);
    default:
        return {};
    }
}

std::array<int, kBankColumns> bankColumnWidths(int clientWidth)
{
    static constexpr std::array<int, kBankColumns> percent{10, 10, 18, 18, 44};
    std::array<int, kBankColumns> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c) {
        // In whole numbers (division truncates as trunc does), so no rounding of width / 100
        // can cost a pixel.
        widths[c] = int(qint64(clientWidth) * percent[c] / 100) - 1;
    }
    return widths;
}

bool SortBanks(BankList &banks, int column)
{
    if (column < 0 || column >= kBankColumns || banks.size() < 2)
        return false;
    const auto c = std::size_t(column);
    const auto before = [c](const tNBN &a, const tNBN &b) { return a.SortOrder[c] < b.SortOrder[c]; };
    if (std::is_sorted(banks.begin(), banks.end(), before))
        return false;
    std::vector<quint32> order(banks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&banks, c](quint32 a, quint32 b) { return banks[a].SortOrder[c] < banks[b].SortOrder[c]; });
    BankList sorted;
    sorted.reserve(banks.size());
    for (quint32 i : order)
        sorted.push_back(std::move(banks[i]));
    banks = std::move(sorted);
    return true;
}

QByteArray bankListBytes(const BankList &banks)
{
    QByteArray bytes;
    TypedWriter out(bytes);
    out.writeListBegin();
    out.writeInteger(qint32(banks.size()));
    for (const tNBN &bank : banks) {
        out.writeInteger(bank.Charter);
        out.writeInteger(bank.NameNo);
        out.writeString(bank.BankName);
        out.writeString(bank.State);
        out.writeString(bank.City);
        out.writeString(bank.County);
        for (quint16 position : bank.SortOrder)
            out.writeInteger(position);
    }
    out.writeListEnd();
    return bytes;
}

bool LoadBankList(QByteArrayView bytes, BankList &banks, QString *error)
{
    TypedReader in(bytes);
    in.readListBegin();
    const qint64 countAt = in.position();
    const qint32 count = in.readInteger();
    if (!in.ok()) {
        *error = failure(in, QStringLiteral("number of banks"));
        return false;
    }
    if (count < 0) {
        *error = QStringLiteral("impossible number of banks %1 at byte %2").arg(count).arg(countAt);
        return false;
    }
    // Never reserve more banks than the remaining bytes could hold.
    banks.reserve(banks.size() + std::size_t(std::min<qint64>(count, in.bytesLeft() / kSmallestBank + 1)));
    // States, counties and cities repeat from bank to bank: each is decoded once.
    SharedTexts places;
    for (qint32 i = 0; i < count; ++i) {
        tNBN bank;
        bank.Charter = in.readInteger();
        bank.NameNo = quint8(in.readInteger());
        bank.BankName = readShortString(in, nullptr, kBankNameLength);
        bank.State = readShortString(in, &places, kBankStateLength);
        bank.City = readShortString(in, &places, kBankCityLength);
        bank.County = readShortString(in, &places, kBankCountyLength);
        for (quint16 &position : bank.SortOrder)
            position = quint16(in.readInteger());
        if (!in.ok()) {
            *error = failure(in, QStringLiteral("bank %1").arg(i + 1));
            return false;
        }
        banks.push_back(std::move(bank));
    }
    return true;
}

QString bankListFilePath()
{
    return Folders::programFile(QString::fromLatin1(kBankListFileName));
}

bool LoadBankList(BankList &banks, QString *error)
{
    const QString path = bankListFilePath();
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    QString reason;
    if (!readWholeFile(path, bytes, &reason, kMaxBankListFileSize) || !LoadBankList(bytes, banks, &reason)) {
        *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
        return false;
    }
    return true;
}
