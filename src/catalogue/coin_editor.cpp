#include "catalogue/coin_editor.h"

#include "collection/main_data.h"
#include "foundation/number_format.h"

#include <QHash>

#include <algorithm>
#include <unordered_set>

QString amountCharacters(const QString &Text)
{
    const QString decimalPoint = numberLocale().decimalPoint;
    QString kept;
    kept.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c >= u'0' && c <= u'9') {
            kept += c;
        } else if (!decimalPoint.isEmpty() && QStringView(Text).sliced(i).startsWith(decimalPoint)) {
            kept += decimalPoint;
            i += decimalPoint.size() - 1;
        }
    }
    return kept;
}

Currency GetCurrencyValue(const QString &Text)
{
    // The reader refuses a number past the largest amount instead of wrapping, so a long row of
    // digits reads as 0 like any other text that is no amount.
    Currency value;
    if (!parseMoney(amountCharacters(Text), value))
        return {};
    return value;
}

QString priceText(Currency amount)
{
    return formatCurrency(QStringLiteral("0.00"), amount);
}

qint64 wholeCents(Currency amount)
{
    return amount.raw / (Currency::kScale / 100);
}

QList<tCoinInfo *> storeTargets(tCoinInfo &shown, const QList<tCoinInfo *> &selected)
{
    QList<tCoinInfo *> targets{&shown};
    for (tCoinInfo *coin : selected) {
        if (coin && coin != &shown)
            targets.append(coin);
    }
    return targets;
}

CoinStore::CoinStore(tCoinInfo &shown, QList<tCoinInfo *> targets, ChangeHook beforeChange)
    : m_shown(shown)
    , m_targets(std::move(targets))
    , m_beforeChange(std::move(beforeChange))
{
}

template <typename Differs, typename Write>
void CoinStore::write(Differs differs, Write assign)
{
    if (!differs(m_shown))
        return;
    for (tCoinInfo *target : std::as_const(m_targets)) {
        if (!differs(*target))
            continue;
        if (m_beforeChange)
            m_beforeChange(*target);
        assign(*target);
        if (!m_changed.contains(target))
            m_changed.append(target);
    }
}

void CoinStore::yearMintVariety(qint32 year, const QString &mint, const QString &variety)
{
    write([&](const tCoinInfo &c) { return c.Year != year || c.Mint != mint || c.Variety != variety; },
          [&](tCoinInfo &c) {
              c.Year = year;
              c.Mint = mint;
              c.Variety = variety;
          });
}

void CoinStore::number(qint32 tCoinInfo::*field, qint32 value)
{
    write([&](const tCoinInfo &c) { return c.*field != value; }, [&](tCoinInfo &c) { c.*field = value; });
}

void CoinStore::text(QString tCoinInfo::*field, const QString &value)
{
    write([&](const tCoinInfo &c) { return c.*field != value; }, [&](tCoinInfo &c) { c.*field = value; });
}

void CoinStore::flag(bool tCoinInfo::*field, bool value)
{
    write([&](const tCoinInfo &c) { return c.*field != value; }, [&](tCoinInfo &c) { c.*field = value; });
}

void CoinStore::price(Currency tCoinInfo::*field, Currency value)
{
    const qint64 cents = wholeCents(value);
    write([&](const tCoinInfo &c) { return wholeCents(c.*field) != cents; },
          [&](tCoinInfo &c) { c.*field = Currency::fromRaw(cents * (Currency::kScale / 100)); });
}

void CoinStore::locks(bool buyLock, bool sellLock)
{
    write([&](const tCoinInfo &c) { return c.BuyLock != buyLock || c.SellLock != sellLock; },
          [&](tCoinInfo &c) {
              c.BuyLock = buyLock;
              c.SellLock = sellLock;
          });
}

void PushCoinUndo(MainData &data, tCoinInfo &coin, QObject *ChangedField)
{
    if (data.UndoCoinInProgress)
        return;
    auto record = std::make_unique<tUndoCoinInfo>();
    record->ownedCoin = std::make_unique<tCoinInfo>(coin);
    record->CoinInfo = record->ownedCoin.get();
    record->OrgCoin = &coin;
    record->ChangedField = ChangedField;
    data.UndoCoinList.push_back(std::move(record));
    data.TrimCoinUndo();
}

namespace {

QString withLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QString editedNotes(const QString &editorText, const QString &stored)
{
    const QString typed = withLineFeeds(editorText);
    if (typed == withLineFeeds(stored))
        return stored;
    QString notes = typed;
    notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return notes;
}

QList<tPriceInfo *> dateMintEntries(const QList<tPriceInfo *> &CurrPriceList)
{
    QList<tPriceInfo *> items;
    const tPriceInfo *previous = nullptr;
    for (tPriceInfo *entry : CurrPriceList) {
        const tPriceInfo *last = items.isEmpty() ? nullptr : items.constLast();
        const bool newItem = !last || !previous || entry->Year != previous->Year || entry->Mint != last->Mint ||
                             entry->Variety != last->Variety;
        if (newItem)
            items.append(entry);
        previous = entry;
    }
    return items;
}

bool sameYearMintVariety(const tCoinInfo &coin, const tPriceInfo &entry)
{
    return coin.Year == entry.Year && coin.Mint == entry.Mint && UnpackVariety(entry.Variety) == coin.Variety;
}

int dateMintIndexOf(const QList<tPriceInfo *> &items, const tCoinInfo &coin)
{
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (sameYearMintVariety(coin, *items.at(i)))
            return int(i);
    }
    return -1;
}

QList<bool> ownedDateMintItems(const QList<tPriceInfo *> &items, const QList<tCoinInfo *> &CurrCoinList)
{
    // One pass over the coins, each compared only with the items of its year, ending once every
    // item is marked: a long list stays cheap to mark, and it is marked at every coin shown.
    QList<bool> marks(items.size(), false);
    QHash<qint32, QList<qsizetype>> itemsByYear;
    QStringList varieties;
    varieties.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        itemsByYear[items.at(i)->Year].append(i);
        varieties.append(UnpackVariety(items.at(i)->Variety));
    }
    qsizetype unmarked = items.size();
    constexpr qsizetype kAhead = 16; // coin records asked for ahead of their turn
    for (qsizetype c = 0; c < CurrCoinList.size(); ++c) {
        if (unmarked == 0)
            break;
        if (c + kAhead < CurrCoinList.size())
            __builtin_prefetch(CurrCoinList.at(c + kAhead));
        const tCoinInfo *coin = CurrCoinList.at(c);
        if (coin->Have <= 0)
            continue;
        const auto year = itemsByYear.constFind(coin->Year);
        if (year == itemsByYear.constEnd())
            continue;
        for (const qsizetype i : *year) {
            if (!marks.at(i) && items.at(i)->Mint == coin->Mint && varieties.at(i) == coin->Variety) {
                marks[i] = true;
                --unmarked;
            }
        }
    }
    return marks;
}

namespace {

bool sameItem(const tPriceInfo &entry, const tPriceInfo &item)
{
    return entry.Year == item.Year && entry.Mint == item.Mint && entry.Variety == item.Variety;
}

} // namespace

QStringList gradeModifiers(const QList<tPriceInfo *> &CurrPriceList, const tPriceInfo &item)
{
    QStringList modifiers;
    for (const tPriceInfo *entry : CurrPriceList) {
        if (!sameItem(*entry, item))
            continue;
        const QString gm = entry->GM.trimmed();
        if (!modifiers.contains(gm, Qt::CaseInsensitive))
            modifiers.append(gm);
    }
    return modifiers;
}

int dateMintPriceColumn(const QList<tPriceInfo *> &CurrPriceList, const tPriceInfo &item, const QString &gm)
{
    int column = 0;
    for (qsizetype i = 0; i < CurrPriceList.size(); ++i) {
        const tPriceInfo &entry = *CurrPriceList.at(i);
        if (sameItem(entry, item) && entry.GM.trimmed() == gm.trimmed())
            column = int(i) + 1;
    }
    return column;
}

int gradePriceRow(const QList<GradeItem> &CurrGradeList, qint32 grade)
{
    for (qsizetype i = 0; i < CurrGradeList.size(); ++i) {
        if (CurrGradeList.at(i).grade == grade)
            return int(i);
    }
    return 0;
}

qint32 readItemNumber(const QString &text)
{
    bool ok = false;
    const qint32 number = text.trimmed().toInt(&ok);
    return ok ? number : 0;
}

tCoinInfo *coinWithItemNumber(const MainData &data, qint32 number, const tCoinInfo *except)
{
    for (const auto &coin : data.CoinList) {
        if (coin.get() != except && coin->Inventory == number)
            return coin.get();
    }
    return nullptr;
}

qint32 largestItemNumber(const MainData &data)
{
    qint32 largest = 0;
    for (const auto &coin : data.CoinList)
        largest = std::max(largest, coin->Inventory);
    return largest;
}

const std::array<StorageDefault, 9> &StorageDefaults()
{
    // Language keys "Storage": text 1 of each row below
    static const std::array<StorageDefault, 9> places{{
        {"Store A", "Delivery Pending"},
        {"Store B", "2x2 holder"},
        {"Store C", "Album"},
        {"Store D", "Coin tube"},
        {"Store E", "Folder"},
        {"Store F", "Paper roll"},
        {"Store G", "Slab"},
        {"Store H", "Safe"},
        {"Store I", "Safety Deposit box"},
    }};
    return places;
}

QStringList gradedByDefaults()
{
    return {QStringLiteral("ANACS"), QStringLiteral("ICG"), QStringLiteral("NGC"),
            QStringLiteral("PCGS"),  QStringLiteral("PCI"), QStringLiteral("SEGS")};
}

namespace {

// Texts as QString::compare(Qt::CaseInsensitive) tells them apart: each code point folded.
struct FoldedHash {
    std::size_t operator()(QStringView text) const noexcept
    {
        std::size_t hash = 1469598103934665603ull;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
                ++i;
            }
            hash = (hash ^ QChar::toCaseFolded(c)) * 1099511628211ull;
        }
        return hash;
    }
};
struct FoldedEqual {
    bool operator()(QStringView a, QStringView b) const noexcept { return a.compare(b, Qt::CaseInsensitive) == 0; }
};

} // namespace

QStringList newBoxItems(const QStringList &present, const QStringList &texts)
{
    // A set replaces a scan of the box for every text (a real collection has thousands of
    // storage places); it looks at the texts in place rather than at folded copies.
    std::unordered_set<QStringView, FoldedHash, FoldedEqual> seen;
    seen.reserve(std::size_t(present.size() + texts.size()));
    for (const QString &item : present)
        seen.insert(item);
    QStringList added;
    for (const QString &text : texts) {
        const QString item = text.trimmed();
        if (item.isEmpty() || seen.contains(item))
            continue;
        added.append(item);
        // The added copy shares the text's characters, which stay where they are.
        seen.insert(added.constLast());
    }
    return added;
}
