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

bool fail(const TypedReader &in, QString *error, const QString &reason = {})
{
    if (error)
        *error = reason.isEmpty() ? in.errorString() : reason;
    return false;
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

} // namespace

QByteArray CopyListstoClipBoard(const QList<SeriesNode *> &folders, const QList<const tCoinInfo *> &coins)
{
    QByteArray bytes;
    bytes.reserve(8192);
    TypedWriter out(bytes);
    out.writeListBegin();
    out.writeInteger(qint32(folders.size()));
    out.writeInteger(qint32(coins.size()));
    for (const SeriesNode *node : folders)
        writeFolder(out, *node);
    for (const tCoinInfo *coin : coins)
        writeCoin(out, *coin);
    out.writeListEnd();
    return bytes;
}

bool readClipBlock(QByteArrayView bytes, ClipBlock &out, QString *error)
{
    TypedReader in(bytes);
    in.readListBegin();
    const qint32 folderCount = in.readInteger();
    const qint32 coinCount = in.readInteger();
    if (!in.ok())
        return fail(in, error);
    out.folderCount = std::max(folderCount, 0);
    out.coinCount = std::max(coinCount, 0);
    // Both counts must fit in what is left before anything is reserved.
    if (qint64(out.folderCount) * kLeastFolderBytes + qint64(out.coinCount) * kLeastCoinBytes > in.bytesLeft())
        return fail(in, error, QStringLiteral("Stream read error"));
    out.folders.resize(std::size_t(out.folderCount));
    for (ClipFolder &rec : out.folders) {
        readFolder(in, rec);
        if (!in.ok())
            return fail(in, error);
    }
    out.coins.reserve(std::size_t(out.coinCount));
    for (qint32 i = 0; i < out.coinCount; ++i) {
        auto coin = std::make_unique<tCoinInfo>();
        readCoin(in, *coin);
        if (!in.ok())
            return fail(in, error);
        out.coins.push_back(std::move(coin));
    }
    return true;
}

void CollectSubtree(const MainData &data, SeriesNode *node, QList<SeriesNode *> &folders,
                    QList<const tCoinInfo *> &coins)
{
    if (!node)
        return;
    // The coins follow their series in pre-order, each series' coins in CoinList order.
    std::vector<SeriesNode *> order;
    forEachSubtreeNode(*node, [&order](SeriesNode &visited) { order.push_back(&visited); });
    // The root holds the collection itself: copying it takes every coin but no folder.
    const bool withFolders = node->parent() != nullptr;
    QHash<qint32, qsizetype> firstVisit;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (withFolders)
            folders.append(order[i]);
        firstVisit.insert(order[i]->info.CoinType, 0);
    }
    // A number shared by several visited nodes takes its coins once per node.
    QHash<qint32, QList<const tCoinInfo *>> byType;
    for (const auto &coin : data.CoinList) {
        if (firstVisit.contains(coin->CoinType))
            byType[coin->CoinType].append(coin.get());
    }
    for (SeriesNode *visited : order)
        coins.append(byType.value(visited->info.CoinType));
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
    PastePlan plan;
    plan.folderCount = block.folderCount;
    plan.coinCount = block.coinCount;

    // The tree's folders by number: the last in tree order for placing folders, the first for
    // attaching coins.
    QHash<qint32, SeriesNode *> lastByType;
    QHash<qint32, SeriesNode *> firstByType;
    data.Tree.forEachPreOrder([&](SeriesNode *node) {
        lastByType.insert(node->info.CoinType, node);
        if (!firstByType.contains(node->info.CoinType))
            firstByType.insert(node->info.CoinType, node);
    });
    QHash<qint32, int> planned; // numbers of planned folders

    for (ClipFolder &rec : block.folders) {
        const qint32 number = rec.info.CoinType;
        if (lastByType.contains(number) || planned.contains(number))
            continue;
        PastePlan::Folder folder;
        if (SeriesNode *parent = lastByType.value(rec.ParentFolder, nullptr))
            folder.parentNode = parent;
        else if (planned.contains(rec.ParentFolder))
            folder.parentPlanned = planned.value(rec.ParentFolder);
        else
            folder.parentNode = selected;
        rec.info.GradeScale = 0;
        rec.info.EntryCount = 0;
        folder.record = std::move(rec);
        planned.insert(number, int(plan.folders.size()));
        plan.folders.push_back(std::move(folder));
    }

    // Item numbers: a number any coin holds, pasted ones included, is replaced as successive
    // AssignInventory calls would replace it.
    constexpr qint64 kBlock = 500;
    QSet<qint32> held;
    held.reserve(qsizetype(data.CoinList.size() + block.coins.size()));
    for (const auto &coin : data.CoinList)
        held.insert(coin->Inventory);
    // What AssignInventory marks as held: numbers from 1 of coins and undo records' coins.
    QSet<qint32> assigned;
    qint64 holders = qint64(data.CoinList.size());
    for (const auto &coin : data.CoinList)
        assigned.insert(coin->Inventory);
    for (const auto &record : data.UndoCoinList) {
        if (record->CoinInfo) {
            ++holders;
            assigned.insert(record->CoinInfo->Inventory);
        }
    }
    qint32 maxInventory = data.MaxInventory;
    bool empty = data.CoinList.empty();
    qint64 lowestFree = 1;

    for (auto &coin : block.coins) {
        PastePlan::Coin placed;
        if (SeriesNode *node = firstByType.value(coin->CoinType, nullptr))
            placed.node = node;
        else if (planned.contains(coin->CoinType))
            placed.planned = planned.value(coin->CoinType);
        else
            continue;
        coin->selected = false;
        coin->UDFstring = fitUserValues(coin->UDFstring, qsizetype(data.UDFlist.size()));
        if (held.contains(coin->Inventory)) {
            qint32 number = 0;
            if (empty) {
                maxInventory = 0;
                number = ++maxInventory;
            } else if (!ReuseItems && maxInventory < kLastItemNumber) {
                do
                    number = ++maxInventory;
                while (assigned.contains(number));
            } else {
                const qint64 searched = (qint64(maxInventory / kBlock) + 1) * kBlock;
                const qint64 range = std::min(searched, holders + 1);
                while (lowestFree <= range && assigned.contains(qint32(lowestFree)))
                    ++lowestFree;
                if (lowestFree <= range) {
                    number = qint32(lowestFree);
                    maxInventory = std::max(maxInventory, number);
                }
            }
            coin->Inventory = number;
        } else {
            // A kept number counts at once, so no later coin is given it.
            maxInventory = std::max(maxInventory, coin->Inventory);
        }
        held.insert(coin->Inventory);
        assigned.insert(coin->Inventory);
        ++holders;
        empty = false;
        placed.coin = std::move(coin);
        plan.coins.push_back(std::move(placed));
    }
    plan.MaxInventory = maxInventory;
    return plan;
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
