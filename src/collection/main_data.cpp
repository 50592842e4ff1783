#include "collection/main_data.h"

#include "foundation/ansi_codepage.h"
#include "foundation/day_number.h"
#include "platform/folders.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

std::array<std::array<QString, kGradeCount + 1>, 2> makeDefaultGradeTitles()
{
    std::array<std::array<QString, kGradeCount + 1>, 2> t;
    const char *coins[] = {"G-4", "VG-8", "F-12", "F-15", "VF-20", "VF-30", "EF-40", "EF-45",
                           "AU-50", "AU-53", "AU-55", "AU-58"};
    int g = 0;
    for (const char *title : coins)
        t[0][++g] = QString::fromLatin1(title);
    for (int n = 60; n <= 70; ++n)
        t[0][++g] = QStringLiteral("MS-%1").arg(n);
    for (int n = 60; n <= 70; ++n)
        t[0][++g] = QStringLiteral("PF-%1").arg(n);

    const char *notes[] = {"Poor1", "Fair2", "AG-3", "Good4", "Good6", "VG-8", "VG-10", "Fine12",
                           "Fine15", "VF-20", "VF-25", "VF-30", "VF-35", "EF-40", "EF-45", "AN-50",
                           "AN-53", "AN-55", "AN-58", "New60", "New61", "New62", "CN-63", "VCN-64",
                           "GN-65", "GN-66", "SGN-67", "SGN-68", "SGN-69", "PN-70"};
    g = 0;
    for (const char *title : notes)
        t[1][++g] = QString::fromLatin1(title);
    return t;
}

std::array<QString, kMetalCount + 1> makeMetalNames()
{
    const char *names[] = {
        "Silver", "Gold", "Palladium", "Platinum", "Copper-Nickel", "Nickel", "Nickel-Brass",
        "Copper", "Bronze", "Brass", "Aluminum", "Aluminum-Bronze", "Steel", "Iron", "Zinc", "Tin",
        "Virenium", "Billon", "Bi-metalic", "Nickel-Silver", "Aluminum-Brass", "Copper-Zinc",
        "Nickel-Bronze", "Tin-Zinc", "Aluminum-Copper", "Copper-Aluminum", "Aluminum-Nickel",
        "Tin-Brass", "Copper-Tin", "Copper/Steel", "Brass/Steel", "Nickel/Steel", "Bronze/Steel",
        "Gold/Silver", "Aureate Steel", "Copper/Bronze", "Nickel/Bronze", "Plastic", "Wood",
        "Porcelain", "Gold/Bronze", "Pewter", "Fiber"};
    std::array<QString, kMetalCount + 1> t;
    int code = 0;
    for (const char *name : names)
        t[++code] = QString::fromLatin1(name);
    return t;
}

const QString kPackedPrefix = QStringLiteral("\\d/");

} // namespace

const std::array<std::array<QString, kGradeCount + 1>, 2> &DefaultGradeTitles()
{
    static const auto table = makeDefaultGradeTitles();
    return table;
}

const std::array<QString, kMetalCount + 1> &MetalNames()
{
    static const auto table = makeMetalNames();
    return table;
}

MainData::MainData()
{
    ColOrderList.resize(kColumnCount);
    resetGradeTitles();
    SetDefaultThemes();
}

MainData::~MainData()
{
    // Referring lists go first, then the coins, then the tree the coins point into.
    clearCollectionReferences();
    CoinList.clear();
    Tree.clear();
}

void MainData::ClearAllData()
{
    retireAllData()->freeSome(std::numeric_limits<std::size_t>::max());
}

std::unique_ptr<RetiredRecords> MainData::retireAllData()
{
    const Replacement replacing(*this);
    // Nothing may point at a coin or series once it is freed.
    clearCollectionReferences();
    auto retired = std::make_unique<RetiredRecords>();
    retired->tree.swap(Tree);
    retired->coins.swap(CoinList);
    return retired;
}

bool RetiredRecords::freeSome(std::size_t count)
{
    for (; count > 0 && !coins.empty(); --count)
        coins.pop_back();
    if (!coins.empty())
        return false;
    coins.shrink_to_fit();
    tree.clear();
    return true;
}

void MainData::addCollectionListener(CollectionListener *listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void MainData::removeCollectionListener(CollectionListener *listener)
{
    std::erase(m_listeners, listener);
}

void MainData::recordsAboutToBeRemoved()
{
    const auto listeners = m_listeners;
    for (CollectionListener *listener : listeners)
        listener->recordsAboutToBeRemoved();
}

MainData::Replacement::Replacement(MainData &data)
    : m_data(data)
{
    if (m_data.m_replacementDepth++ == 0) {
        const auto listeners = m_data.m_listeners; // a listener may remove itself
        for (CollectionListener *listener : listeners)
            listener->collectionAboutToBeReplaced();
    }
}

MainData::Replacement::~Replacement()
{
    if (--m_data.m_replacementDepth == 0) {
        const auto listeners = m_data.m_listeners;
        for (CollectionListener *listener : listeners)
            listener->collectionReplaced();
    }
}

void MainData::clearCollectionReferences()
{
    CurrCoinList.clear();
    BinList.clear();
    ReportList.clear();
    FakeList.clear();
    FakePriceList.clear();
    FavoriteList.clear();
    for (SeriesNode **special : specialSeriesReferences())
        *special = nullptr;
    // Undo records point at live coins and series of the collection that is gone.
    UndoCoinList.clear();
    UndoPriceList.clear();
    UndoPriceEntry = nullptr;
}

std::array<SeriesNode **, 6> MainData::specialSeriesReferences()
{
    return {&QuarterNode, &DollarNode, &ATBNode, &ATBFiveOzNode, &QuarterFDCNode, &DollarFDCNode};
}

void MainData::resetGradeTitles()
{
    for (int kind = 0; kind < 2; ++kind) {
        GradeTitles3D[kind][0] = DefaultGradeTitles()[kind];
        for (int scale = 1; scale < 4; ++scale)
            GradeTitles3D[kind][scale].fill(QString());
    }
}

void MainData::SetDefaultThemes()
{
    static const char *defaults[] = {
        "Bi-metallic", "Non-round", "Annular", "Birds", "Turtles", "All animals", "Boats & Ships",
        "Automobiles", "Transportation", "Naughty bits", "Gold coins", "Euro coinage",
        "Olympic coins", "Horse & rider", "F.A.O.", "UNICEF", "U.N."};
    ThemeNames.fill(QString());
    int slot = 0;
    for (const char *name : defaults)
        ThemeNames[slot++] = QString::fromLatin1(name);
}

qint32 MainData::AssignInventory(bool ReuseItems)
{
    constexpr qint64 kBlock = 500;
    if (CoinList.empty())
        MaxInventory = 0;
    if ((!ReuseItems && MaxInventory < kLastItemNumber) || CoinList.empty())
        return ++MaxInventory;

    // The first block with a number nobody holds gives its lowest free number, so the answer is
    // the lowest free number of the blocks searched. Numbers are counted once however many
    // holders they have (an edit record's copy and its live coin hold the same one). With h
    // holders at most h numbers are held, so one of 1 to h + 1 is free: only those are marked.
    const qint64 searched = (qint64(MaxInventory / kBlock) + 1) * kBlock;
    qint64 holders = qint64(CoinList.size());
    for (const auto &record : UndoCoinList) {
        if (record->CoinInfo)
            ++holders;
    }
    const qint64 range = std::min(searched, holders + 1);
    if (range <= 0)
        return 0;
    std::vector<bool> held(static_cast<std::size_t>(range) + 1);
    const auto mark = [&held, range](qint32 number) {
        if (number >= 1 && number <= range)
            held[static_cast<std::size_t>(number)] = true;
    };
    for (const auto &coin : CoinList)
        mark(coin->Inventory);
    for (const auto &record : UndoCoinList) {
        if (record->CoinInfo)
            mark(record->CoinInfo->Inventory);
    }
    for (qint64 number = 1; number <= range; ++number) {
        if (!held[static_cast<std::size_t>(number)]) {
            MaxInventory = std::max(MaxInventory, qint32(number));
            return qint32(number);
        }
    }
    return 0;
}

void MainData::TrimCoinUndo()
{
    if (UndoCoinList.size() <= static_cast<std::size_t>(kCoinUndoLimit))
        return;
    const auto excess = static_cast<std::ptrdiff_t>(UndoCoinList.size() - kCoinUndoLimit);
    UndoCoinList.erase(UndoCoinList.begin(), UndoCoinList.begin() + excess);
}

void MainData::dropCoinUndoRecords(const QSet<const tCoinInfo *> &removedCoins,
                                   const QList<const SeriesNode *> &removedBranches)
{
    const QSet<const SeriesNode *> branches(removedBranches.begin(), removedBranches.end());
    const auto inRemovedBranch = [&branches](const SeriesNode *node) {
        for (const SeriesNode *p = node; p && !branches.isEmpty(); p = p->parent()) {
            if (branches.contains(p))
                return true;
        }
        return false;
    };
    const auto removed = [&](const tCoinInfo *coin) {
        return coin && (removedCoins.contains(coin) || inRemovedBranch(coin->Folder));
    };
    // Every record is judged before any is freed: a dropped delete record frees a coin that
    // other records may name.
    std::vector<bool> drop;
    drop.reserve(UndoCoinList.size());
    for (const auto &record : UndoCoinList)
        drop.push_back(removed(record->CoinInfo) || removed(record->OrgCoin));
    std::size_t kept = 0;
    for (std::size_t i = 0; i < UndoCoinList.size(); ++i) {
        if (!drop[i])
            std::swap(UndoCoinList[kept++], UndoCoinList[i]);
    }
    UndoCoinList.erase(UndoCoinList.begin() + static_cast<std::ptrdiff_t>(kept), UndoCoinList.end());
}

std::vector<std::unique_ptr<tCoinInfo>>::iterator MainData::findOwnedCoin(const tCoinInfo *coin)
{
    return std::find_if(CoinList.begin(), CoinList.end(),
                        [coin](const std::unique_ptr<tCoinInfo> &owned) { return owned.get() == coin; });
}

void MainData::dropPriceEntries(const std::function<bool(const tPriceInfo &)> &drop)
{
    QSet<const tPriceInfo *> freed;
    for (const auto &entry : PriceList) {
        if (drop(*entry))
            freed.insert(entry.get());
    }
    if (freed.isEmpty())
        return;
    forgetPriceEntries(freed);
    // An edit or addition of a freed entry can no longer be undone.
    std::erase_if(UndoPriceList, [&freed](const std::unique_ptr<tUndoPriceInfo> &undo) {
        return undo->SourcePriceInfo && freed.contains(undo->SourcePriceInfo);
    });
    std::erase_if(PriceList, [&freed](const std::unique_ptr<tPriceInfo> &entry) { return freed.contains(entry.get()); });
    pricesChanged();
}

void MainData::forgetPriceEntries(const QSet<const tPriceInfo *> &entries)
{
    if (entries.isEmpty())
        return;
    recordsAboutToBeRemoved();
    const auto isGone = [&entries](const tPriceInfo *entry) { return entry && entries.contains(entry); };
    CurrPriceList.removeIf(isGone);
    for (auto *coins : {&CoinList, &FakeList}) {
        for (const auto &coin : *coins) {
            if (isGone(coin->PriceInfo))
                coin->PriceInfo = nullptr;
        }
    }
    for (const auto &undo : UndoCoinList) {
        if (undo->ownedCoin && isGone(undo->ownedCoin->PriceInfo))
            undo->ownedCoin->PriceInfo = nullptr;
    }
    ReportList.removeIf([&isGone](const ReportRecord &record) {
        const auto *entry = std::get_if<tPriceInfo *>(&record);
        return entry && isGone(*entry);
    });
    if (isGone(UndoPriceEntry))
        UndoPriceEntry = nullptr;
}

QString PackVariety(const QString &InStr)
{
    int day = 0;
    if (parseShortDate(InStr, day) && day > 1)
        return kPackedPrefix + QString::number(day);
    return InStr;
}

qsizetype storedVarietySize(QStringView shown)
{
    // A packed date unpacks only to a date of the years 1 to 9999, which every short format
    // shows in four digits.
    int digitsInRow = 0;
    for (const QChar c : shown) {
        digitsInRow = c.unicode() >= u'0' && c.unicode() <= u'9' ? digitsInRow + 1 : 0;
        if (digitsInRow == 4)
            return -1;
    }
    return shown.size();
}

QString UnpackVariety(const QString &InStr)
{
    if (!InStr.startsWith(kPackedPrefix))
        return InStr;
    bool ok = false;
    const int day = InStr.mid(kPackedPrefix.size()).toInt(&ok);
    // No writer makes a prefix without a day number, or with a day that is no date; such a
    // text stays as it is rather than unpacking to nothing.
    if (!ok || !dateFromDayNumber(day).isValid())
        return InStr;
    return formatShortDate(day);
}

bool packedVarietyMatches(const QString &packed, const QString &shown)
{
    // Most varieties are empty or short: their text need not be read to tell them apart.
    if (packed.size() <= kPackedPrefix.size() || !packed.startsWith(kPackedPrefix))
        return sameTextIgnoringCase(packed, shown);
    bool ok = false;
    const int day = QStringView(packed).mid(kPackedPrefix.size()).toInt(&ok);
    if (!ok)
        return sameTextIgnoringCase(packed, shown);
    const QDate date = dateFromDayNumber(day);
    if (!date.isValid())
        return sameTextIgnoringCase(packed, shown); // a day without a date unpacks to itself
    // Every short format shows the year in four digits: a text without them is not this date,
    // and most are told apart without formatting one.
    const int year = date.year();
    const char16_t digits[4] = {char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                                char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    if (!shown.contains(QStringView(digits, 4)))
        return false;
    return sameTextIgnoringCase(formatShortDate(day), shown);
}

QString fullpath(const QString &InPath)
{
    if (!InPath.startsWith(QLatin1Char('~')))
        return InPath;
    return Folders::programFile(InPath.mid(1));
}

QString cutGradeTitle(const QString &title)
{
    // In the code page every character is one byte, so the cut counts characters.
    return fromAnsi(toAnsi(title).left(kGradeTitleLength));
}
