#include "collection/clipboard_transfer.h"

#include "collection/comma_text.h"
#include "collection/main_data.h"
#include "collection/series_pictures.h"
#include "collection/series_tree.h"
#include "collection/subtree_coins.h"
#include "foundation/text_utils.h"
#include "collection/typed_stream.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The fewest bytes a record can take: a number, a single, an amount or a text at least a tag and
// one byte, a truth value its tag.
constexpr qint64 kLeastFolderBytes = 14 * 2 + 1;
constexpr qint64 kLeastCoinBytes = 24 * 2 + 4;

void writeFolder(TypedWriter &out, const SeriesNode &node)
{
    const tnodeinfo &info = node.info;
    out.writeString(node.text);
    out.writeInteger(node.parent() ? node.parent()->info.CoinType : 0);
    out.writeInteger(info.CoinType);
    out.writeInteger(info.FaceValue);
    out.writeString(info.Obverse);
    out.writeString(info.Reverse);
    out.writeString(info.Bio);
    out.writeBoolean(info.Favorite);
    out.writeInteger(info.CoinShape);
    out.writeInteger(info.CoinSubShape);
    out.writeSingle(info.Measure1);
    out.writeSingle(info.Measure2);
    out.writeInteger(0);
    out.writeSingle(0);
    out.writeInteger(info.Themes);
}

void writeCoin(TypedWriter &out, const tCoinInfo &coin)
{
    out.writeInteger(coin.CoinType);
    out.writeInteger(coin.Year);
    out.writeString(coin.Mint);
    out.writeString(PackVariety(coin.Variety));
    out.writeString(coin.GM);
    out.writeInteger(coin.Grade);
    out.writeInteger(coin.Have);
    out.writeInteger(coin.Need);
    out.writeInteger(coin.Sell);
    out.writeInteger(coin.Sold);
    out.writeString(coin.Gradedby);
    out.writeString(coin.Stored);
    out.writeInteger(coin.Purchased);
    out.writeCurrency(coin.PurchasePrice);
    out.writeCurrency(coin.SellPrice);
    out.writeCurrency(coin.TempValue);
    out.writeString(coin.Notes);
    out.writeString(coin.Obverse);
    out.writeString(coin.Reverse);
    out.writeString(coin.Receipt);
    out.writeString(coin.OtherImages);
    out.writeInteger(coin.Inventory);
    out.writeString(coin.Comment);
    out.writeBoolean(coin.BuyLock);
    out.writeBoolean(coin.SellLock);
    out.writeBoolean(coin.MintError);
    out.writeBoolean(coin.User1);
    out.writeString(coin.UDFstring);
}

void readFolder(TypedReader &in, ClipFolder &rec)
{
    tnodeinfo &info = rec.info;
    rec.text = in.readString();
    rec.ParentFolder = in.readInteger();
    info.CoinType = in.readInteger();
    info.FaceValue = in.readInteger();
    info.Obverse = in.readString();
    info.Reverse = in.readString();
    info.Bio = in.readString();
    info.Favorite = in.readBoolean();
    info.CoinShape = static_cast<quint8>(in.readInteger());
    info.CoinSubShape = static_cast<quint8>(in.readInteger());
    info.Measure1 = in.readSingle();
    info.Measure2 = in.readSingle();
    in.readInteger();
    in.readSingle();
    info.Themes = in.readInteger();
}

void readCoin(TypedReader &in, tCoinInfo &coin)
{
    coin.CoinType = in.readInteger();
    coin.Year = in.readInteger();
    coin.Mint = in.readString();
    coin.Variety = UnpackVariety(in.readString());
    coin.GM = in.readString();
    coin.Grade = in.readInteger();
    coin.Have = in.readInteger();
    coin.Need = in.readInteger();
    coin.Sell = in.readInteger();
    coin.Sold = in.readInteger();
    coin.Gradedby = in.readString();
    coin.Stored = in.readString();
    coin.Purchased = in.readInteger();
    coin.PurchasePrice = in.readCurrency();
    coin.SellPrice = in.readCurrency();
    coin.TempValue = in.readCurrency();
    coin.Notes = in.readString();
    coin.Obverse = in.readString();
    coin.Reverse = in.readString();
    coin.Receipt = in.readString();
    coin.OtherImages = in.readString();
    coin.Inventory = in.readInteger();
    coin.Comment = in.readString();
    coin.BuyLock = in.readBoolean();
    coin.SellLock = in.readBoolean();
    coin.MintError = in.readBoolean();
    coin.User1 = in.readBoolean();
    coin.UDFstring = in.readString();
}

// One item per user field: padded with empty items or cut.
QString fitUserValues(const QString &text, qsizetype fieldCount)
{
    if (fieldCount == 0)
        return QString();
    QStringList items = fromCommaText(text, fieldCount);
    while (items.size() < fieldCount)
        items.append(QString());
    return toCommaText(items);
}

// The clock is read every so many records: reading it costs about as much as a record.
constexpr qsizetype kRecordsBetweenClocks = 64;

} // namespace

QByteArray CopyListstoClipBoard(const QList<SeriesNode *> &folders, const QList<const tCoinInfo *> &coins)
{
    ClipBlockWriter writer(folders, coins);
    writer.writeUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    return writer.takeBytes();
}

ClipBlockWriter::ClipBlockWriter(QList<SeriesNode *> folders, QList<const tCoinInfo *> coins)
    : m_folders(std::move(folders)), m_coins(std::move(coins)), m_out(m_bytes)
{
    m_bytes.reserve(8192);
}

bool ClipBlockWriter::writeUntil(const QDeadlineTimer &deadline)
{
    const qsizetype total = m_folders.size() + m_coins.size();
    if (m_written < 0) {
        m_out.writeListBegin();
        m_out.writeInteger(qint32(m_folders.size()));
        m_out.writeInteger(qint32(m_coins.size()));
        m_written = 0;
    }
    while (m_written < total) {
        if (m_written < m_folders.size())
            writeFolder(m_out, *m_folders[m_written]);
        else
            writeCoin(m_out, *m_coins[m_written - m_folders.size()]);
        ++m_written;
        if (m_written == total)
            m_out.writeListEnd();
        else if (m_written % kRecordsBetweenClocks == 0 && deadline.hasExpired())
            return false;
    }
    if (total == 0 && m_written == 0) {
        m_out.writeListEnd();
        m_written = 1; // the end is written once
    }
    return true;
}

int ClipBlockWriter::percentDone() const
{
    const qsizetype total = m_folders.size() + m_coins.size();
    return total > 0 ? int(std::max<qsizetype>(0, m_written) * 100 / total) : 100;
}

bool readClipBlock(QByteArrayView bytes, ClipBlock &out, QString *error)
{
    ClipBlockReader reader(bytes);
    reader.readUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    if (!reader.ok()) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    out = std::move(reader.block());
    return true;
}

ClipBlockReader::ClipBlockReader(QByteArrayView bytes) : m_in(bytes) {}

bool ClipBlockReader::fail(const QString &reason)
{
    m_error = reason.isEmpty() ? m_in.errorString() : reason;
    m_ok = false;
    m_finished = true;
    return true;
}

bool ClipBlockReader::readUntil(const QDeadlineTimer &deadline)
{
    if (m_finished)
        return true;
    if (!m_started) {
        m_started = true;
        m_in.readListBegin();
        const qint32 folderCount = m_in.readInteger();
        const qint32 coinCount = m_in.readInteger();
        if (!m_in.ok())
            return fail();
        m_block.folderCount = std::max(folderCount, 0);
        m_block.coinCount = std::max(coinCount, 0);
        // Both counts must fit in what is left before anything is reserved.
        if (qint64(m_block.folderCount) * kLeastFolderBytes + qint64(m_block.coinCount) * kLeastCoinBytes
            > m_in.bytesLeft())
            return fail(QStringLiteral("Stream read error"));
        m_block.folders.resize(std::size_t(m_block.folderCount));
        m_block.coins.reserve(std::size_t(m_block.coinCount));
    }
    qsizetype sinceClock = 0;
    const auto timeUp = [&] { return ++sinceClock % kRecordsBetweenClocks == 0 && deadline.hasExpired(); };
    while (m_foldersRead < m_block.folders.size()) {
        readFolder(m_in, m_block.folders[m_foldersRead++]);
        if (!m_in.ok())
            return fail();
        if (timeUp())
            return false;
    }
    while (m_block.coins.size() < std::size_t(m_block.coinCount)) {
        auto coin = std::make_unique<tCoinInfo>();
        readCoin(m_in, *coin);
        if (!m_in.ok())
            return fail();
        m_block.coins.push_back(std::move(coin));
        if (timeUp())
            return false;
    }
    m_finished = true;
    return true;
}

int ClipBlockReader::percentDone() const
{
    const qint64 total = qint64(m_block.folderCount) + m_block.coinCount;
    if (m_finished || total == 0)
        return 100;
    return int((qint64(m_foldersRead) + qint64(m_block.coins.size())) * 100 / total);
}

void CollectSubtree(const MainData &data, SeriesNode *node, QList<SeriesNode *> &folders,
                    QList<const tCoinInfo *> &coins)
{
    SubtreeCollector collector(data, node);
    collector.collectUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    folders.append(collector.folders());
    coins.append(collector.coins());
}

SubtreeCollector::SubtreeCollector(const MainData &data, SeriesNode *node) : m_data(data)
{
    if (!node) {
        m_finished = true;
        return;
    }
    // The coins follow their series in pre-order, each series' coins in CoinList order.
    forEachSubtreeNode(*node, [this](SeriesNode &visited) { m_order.push_back(&visited); });
    // The root holds the collection itself: copying it takes every coin but no folder.
    const bool withFolders = node->parent() != nullptr;
    for (SeriesNode *visited : m_order) {
        if (withFolders)
            m_folders.append(visited);
        m_byType.insert(visited->info.CoinType, {});
    }
}

bool SubtreeCollector::collectUntil(const QDeadlineTimer &deadline)
{
    constexpr std::size_t kCoinsBetweenClocks = 4096;
    if (m_finished)
        return true;
    const auto &list = m_data.CoinList;
    while (m_scanned < list.size()) {
        const tCoinInfo *coin = list[m_scanned++].get();
        const auto found = m_byType.find(coin->CoinType);
        if (found != m_byType.end())
            found->append(coin);
        if (m_scanned % kCoinsBetweenClocks == 0 && m_scanned < list.size() && deadline.hasExpired())
            return false;
    }
    // A number shared by several visited nodes takes its coins once per node.
    for (SeriesNode *visited : m_order)
        m_coins.append(m_byType.value(visited->info.CoinType));
    m_finished = true;
    return true;
}

int SubtreeCollector::percentDone() const
{
    const std::size_t total = m_data.CoinList.size();
    return m_finished || total == 0 ? 100 : int(qint64(m_scanned) * 100 / qint64(total));
}

QList<const tCoinInfo *> gridCopySelection(const QList<tCoinInfo *> &CurrCoinList, const tCoinInfo *current)
{
    QList<const tCoinInfo *> chosen;
    for (const tCoinInfo *coin : CurrCoinList) {
        if (coin == current || coin->selected)
            chosen.append(coin);
    }
    return chosen;
}

PastePlan planPaste(const MainData &data, ClipBlock &&block, SeriesNode *selected, bool ReuseItems)
{
    PastePlanner planner(data, std::move(block), selected, ReuseItems);
    planner.planUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    return planner.takePlan();
}

PastePlanner::PastePlanner(const MainData &data, ClipBlock &&block, SeriesNode *selected, bool ReuseItems)
    : m_data(data), m_block(std::move(block)), m_selected(selected), m_reuseItems(ReuseItems)
{
    m_plan.folderCount = m_block.folderCount;
    m_plan.coinCount = m_block.coinCount;
    m_maxInventory = data.MaxInventory;
    m_empty = data.CoinList.empty();
}

void PastePlanner::planFolders()
{
    // The tree's folders by number: the last in tree order for placing folders, the first for
    // attaching coins.
    QHash<qint32, SeriesNode *> lastByType;
    m_data.Tree.forEachPreOrder([&](SeriesNode *node) {
        lastByType.insert(node->info.CoinType, node);
        if (!m_firstByType.contains(node->info.CoinType))
            m_firstByType.insert(node->info.CoinType, node);
    });
    for (ClipFolder &rec : m_block.folders) {
        const qint32 number = rec.info.CoinType;
        if (lastByType.contains(number) || m_planned.contains(number))
            continue;
        PastePlan::Folder folder;
        if (SeriesNode *parent = lastByType.value(rec.ParentFolder, nullptr))
            folder.parentNode = parent;
        else if (m_planned.contains(rec.ParentFolder))
            folder.parentPlanned = m_planned.value(rec.ParentFolder);
        else
            folder.parentNode = m_selected;
        rec.info.GradeScale = 0;
        rec.info.EntryCount = 0;
        folder.record = std::move(rec);
        m_planned.insert(number, int(m_plan.folders.size()));
        m_plan.folders.push_back(std::move(folder));
    }
    m_held.reserve(qsizetype(m_data.CoinList.size() + m_block.coins.size()));
    m_assigned.reserve(qsizetype(m_data.CoinList.size() + m_block.coins.size()));
    m_holders = qint64(m_data.CoinList.size());
}

// Item numbers: a number any coin holds, pasted ones included, is replaced as successive
// AssignInventory calls would replace it.
void PastePlanner::planCoin(std::unique_ptr<tCoinInfo> &coin)
{
    constexpr qint64 kBlock = 500;
    PastePlan::Coin placed;
    if (SeriesNode *node = m_firstByType.value(coin->CoinType, nullptr))
        placed.node = node;
    else if (m_planned.contains(coin->CoinType))
        placed.planned = m_planned.value(coin->CoinType);
    else
        return;
    coin->selected = false;
    coin->UDFstring = fitUserValues(coin->UDFstring, qsizetype(m_data.UDFlist.size()));
    if (m_held.contains(coin->Inventory)) {
        qint32 number = 0;
        if (m_empty) {
            m_maxInventory = 0;
            number = ++m_maxInventory;
        } else if (!m_reuseItems && m_maxInventory < kLastItemNumber) {
            do
                number = ++m_maxInventory;
            while (m_assigned.contains(number));
        } else {
            const qint64 searched = (qint64(m_maxInventory / kBlock) + 1) * kBlock;
            const qint64 range = std::min(searched, m_holders + 1);
            while (m_lowestFree <= range && m_assigned.contains(qint32(m_lowestFree)))
                ++m_lowestFree;
            if (m_lowestFree <= range) {
                number = qint32(m_lowestFree);
                m_maxInventory = std::max(m_maxInventory, number);
            }
        }
        coin->Inventory = number;
    } else {
        // A kept number counts at once, so no later coin is given it.
        m_maxInventory = std::max(m_maxInventory, coin->Inventory);
    }
    m_held.insert(coin->Inventory);
    m_assigned.insert(coin->Inventory);
    ++m_holders;
    m_empty = false;
    placed.coin = std::move(coin);
    m_plan.coins.push_back(std::move(placed));
}

bool PastePlanner::planUntil(const QDeadlineTimer &deadline)
{
    constexpr std::size_t kCoinsBetweenClocks = 1024;
    const auto timeUp = [&] { return m_at % kCoinsBetweenClocks == 0 && deadline.hasExpired(); };
    while (m_step != Step::Done) {
        switch (m_step) {
        case Step::Folders:
            planFolders();
            m_step = Step::HeldNumbers;
            break;
        case Step::HeldNumbers:
            // What AssignInventory counts as held: the numbers of coins and undo records' coins.
            while (m_at < m_data.CoinList.size()) {
                const qint32 number = m_data.CoinList[m_at++]->Inventory;
                m_held.insert(number);
                m_assigned.insert(number);
                if (timeUp())
                    return false;
            }
            m_step = Step::UndoNumbers;
            m_at = 0;
            break;
        case Step::UndoNumbers:
            for (const auto &record : m_data.UndoCoinList) {
                if (record->CoinInfo) {
                    ++m_holders;
                    m_assigned.insert(record->CoinInfo->Inventory);
                }
            }
            m_step = Step::Coins;
            break;
        case Step::Coins:
            while (m_at < m_block.coins.size()) {
                planCoin(m_block.coins[m_at++]);
                if (timeUp())
                    return false;
            }
            m_plan.MaxInventory = m_maxInventory;
            m_step = Step::Done;
            break;
        case Step::Done:
            break;
        }
    }
    return true;
}

int PastePlanner::percentDone() const
{
    const qint64 total = qint64(m_data.CoinList.size()) + qint64(m_block.coins.size());
    if (m_step == Step::Done || total == 0)
        return 100;
    qint64 done = 0;
    if (m_step == Step::HeldNumbers)
        done = qint64(m_at);
    else if (m_step != Step::Folders)
        done = qint64(m_data.CoinList.size()) + (m_step == Step::Coins ? qint64(m_at) : 0);
    return int(done * 100 / total);
}

PasteResult applyPaste(MainData &data, PastePlan &&plan,
                       const std::function<SeriesNode *(SeriesNode *, const QString &)> &addNode)
{
    PasteResult result;
    result.folderCount = plan.folderCount;
    result.coinCount = plan.coinCount;
    std::vector<SeriesNode *> added;
    added.reserve(plan.folders.size());
    for (PastePlan::Folder &folder : plan.folders) {
        SeriesNode *parent = folder.parentPlanned >= 0 ? added[std::size_t(folder.parentPlanned)]
                                                       : folder.parentNode;
        SeriesNode *node = addNode ? addNode(parent, folder.record.text)
                                   : data.Tree.addNode(parent, folder.record.text);
        node->info = std::move(folder.record.info);
        setSeriesPicture(*node, data.Alternate);
        if (parent)
            setSeriesPicture(*parent, data.Alternate);
        added.push_back(node);
        result.addedFolders.append(node);
    }
    data.CoinList.reserve(data.CoinList.size() + plan.coins.size());
    for (PastePlan::Coin &placed : plan.coins) {
        SeriesNode *node = placed.planned >= 0 ? added[std::size_t(placed.planned)] : placed.node;
        placed.coin->Folder = node;
        addToEntryCount(node, 1);
        data.CoinList.push_back(std::move(placed.coin));
        ++result.coinsAdded;
    }
    data.MaxInventory = plan.MaxInventory;
    if (!added.empty() || result.coinsAdded > 0)
        data.DataModified = true;
    return result;
}

QString copyMessage(qint64 folders, qint64 coins, const ClipboardWords &words)
{
    return QString::number(folders) + u' ' + words.folder + PluralSuffix(folders) + u' ' + words.andWord + u' '
           + QString::number(coins) + u' ' + words.coin + PluralSuffix(coins) + u' ' + words.copied;
}

QString pasteMessage(qint64 folders, qint64 coins, const ClipboardWords &words)
{
    return QString::number(folders) + u' ' + words.folder + PluralSuffix(folders) + u' ' + words.pasted + u'\r'
           + QString::number(coins) + u' ' + words.coin + PluralSuffix(coins) + u' ' + words.pasted;
}
