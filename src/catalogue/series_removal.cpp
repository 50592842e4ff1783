/*
 * Removes a series branch in two stages. examineBranch gathers the series numbers of a node and
 * every node below it and counts their coins; when deleting a user series it also notes whether
 * the price list holds entries for them. removalQuestion builds the confirmation text from that
 * result. RemoveSeriesBranch then takes out the coins, and for Delete the nodes too, working from
 * the numbers gathered earlier. Emptying keeps the nodes and price entries; deleting also drops
 * favourites, special-series references and made-up coins, and drops the branch's price entries
 * when asked.
 */
#include "catalogue/series_removal.h"

#include "catalogue/report_bin.h"
#include "collection/main_data.h"
#include "collection/price_list_index.h"
#include "collection/series_pictures.h"
#include "collection/series_tree.h"
#include "foundation/text_utils.h"

#include <QHash>

#include <vector>

namespace {

// Every node of the branch, the node first.
QSet<const SeriesNode *> branchNodes(const SeriesNode &node)
{
    // Used to test whether a coin's Folder, an undo record's folder or a report record lies in the
    // branch.
    QSet<const SeriesNode *> nodes;
    std::vector<const SeriesNode *> pending{&node};
    while (!pending.empty()) {
        const SeriesNode *current = pending.back();
        pending.pop_back();
        nodes.insert(current);
        for (int i = 0; i < current->childCount(); ++i)
            pending.push_back(current->child(i));
    }
    return nodes;
}

} // namespace

SeriesBranch examineBranch(const MainData &data, SeriesNode &node, BranchRemoval mode)
{
    SeriesBranch branch;
    branch.node = &node;
    std::vector<SeriesNode *> pending{&node};
    while (!pending.empty()) {
        SeriesNode *current = pending.back();
        pending.pop_back();
        branch.numbers.append(current->info.CoinType);
        branch.numberSet.insert(current->info.CoinType);
        // Children are pushed in reverse so they come off the stack in order, listing numbers node
        // first, then each subtree in child order.
        for (int i = current->childCount() - 1; i >= 0; --i)
            pending.push_back(current->child(i));
    }
    for (const auto &coin : data.CoinList) {
        if (branch.numberSet.contains(coin->CoinType))
            ++branch.coins;
    }
    // Price entries are looked for only when deleting a user series (CoinType at least
    // FirstUserSeries); otherwise hasPriceEntries stays false and the question adds nothing about
    // them.
    if (mode == BranchRemoval::Delete && node.info.CoinType >= SeriesCodes::FirstUserSeries) {
        for (const auto &entry : data.PriceList) {
            if (branch.numberSet.contains(entry->CoinType)) {
                branch.hasPriceEntries = true;
                break;
            }
        }
    }
    return branch;
}

QString removalQuestion(const SeriesBranch &branch, BranchRemoval mode, const Translator &translate)
{
    // Each text goes through the translator under "Quote" with its key, the English words passed
    // along.
    const auto quote = [&translate](const char *key, const char *english) {
        return translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    const QString name = branch.node ? branch.node->text : QString();
    const QString coins = QString::number(branch.coins);
    const QString sure = QStringLiteral("\r") + quote("Are you sure", "Are you sure?");
    if (mode == BranchRemoval::Empty) {
        return quote("Empty node query 1", "You've selected to empty the folder") + QStringLiteral(" \"") + name +
               QStringLiteral("\".  ") + quote("Empty node query 2", "This will delete") + QLatin1Char(' ') + coins +
               QLatin1Char(' ') + quote("Empty node query 3", "coin") + PluralSuffix(branch.coins) +
               QStringLiteral(". ") + sure;
    }
    // Every node of the branch counts as a folder, the node included: a series with two children
    // reads "3 folders".
    const qsizetype folders = branch.numbers.size();
    QString text = quote("Delete type query 1", "You've selected to delete the coin type") + QStringLiteral(" \"") +
                   name + QStringLiteral("\".  ") + quote("Delete type query 2", "This will delete") +
                   QLatin1Char(' ') + QString::number(folders) + QLatin1Char(' ') +
                   quote("Delete type query 3", "folder") + PluralSuffix(folders) + QLatin1Char(' ') +
                   quote("Delete type query 4", "and") + QLatin1Char(' ') + coins + QLatin1Char(' ') +
                   quote("Delete type query 5", "coin") + PluralSuffix(branch.coins) + QStringLiteral(". ");
    if (!branch.hasPriceEntries)
        return text + sure;
    // With price entries the question about them replaces "Are you sure?".
    return text + QStringLiteral("\r\r") +
           quote("Delete type query 6", "Do you want to delete the price list entries in this folder as well? If "
                                        "you do, they will not be available in other collections.");
}

BranchRemovalResult RemoveSeriesBranch(MainData &data, const SeriesBranch &branch, BranchRemoval mode,
                                       bool dropEntries, const RemoveSeriesNode &removeNode)
{
    BranchRemovalResult result;
    SeriesNode *node = branch.node;
    if (!node)
        return result;
    // Called before anything is removed.
    data.recordsAboutToBeRemoved();
    const bool deleting = mode == BranchRemoval::Delete;
    // Only Delete builds the node set; when emptying, inBranch is false for every node, so coins
    // and records match by series number alone.
    const QSet<const SeriesNode *> nodes = deleting ? branchNodes(*node) : QSet<const SeriesNode *>{};
    const auto inBranch = [&](const SeriesNode *series) { return series && nodes.contains(series); };

    // Price undo records of the branch's series, with their copies; a record of a freed node
    // must go even if its number was edited since.
    std::erase_if(data.UndoPriceList, [&](const std::unique_ptr<tUndoPriceInfo> &undo) {
        // A record goes if its series number, its folder node or its destination entry's number
        // belongs to the branch.
        return branch.numberSet.contains(undo->CoinType) || inBranch(undo->Folder) ||
               (undo->DestPriceInfo && branch.numberSet.contains(undo->DestPriceInfo->CoinType));
    });
    // The price editor's pending snapshot would make such a record later.
    if (deleting && data.UndoPriceEntry && branch.numberSet.contains(data.UndoPriceEntry->CoinType))
        data.UndoPriceEntry = nullptr;

    // The coins, in one pass; the picture paths are queued from the end of CoinList backwards.
    QSet<const tCoinInfo *> removed;
    // A coin matches by number or by its Folder pointer, so a coin filed in the branch goes even
    // when its CoinType differs.
    for (const auto &coin : data.CoinList) {
        if (branch.numberSet.contains(coin->CoinType) || inBranch(coin->Folder))
            removed.insert(coin.get());
    }
    // The bin, the current list and the coin undo records drop the coins here, before the CoinList
    // erase further down frees them.
    if (!removed.isEmpty()) {
        TakeCoinsOutOfBin(data, removed);
        data.CurrCoinList.removeIf([&removed](const tCoinInfo *coin) { return removed.contains(coin); });
        // When deleting, the undo records tied to the node go as well; when emptying a branch with
        // no coins, nothing is dropped.
        data.dropCoinUndoRecords(removed, deleting ? QList<const SeriesNode *>{node} : QList<const SeriesNode *>{});
    } else if (deleting) {
        data.dropCoinUndoRecords({}, {node});
    }
    QHash<SeriesNode *, int> countsBySeries;
    // Walking backwards queues the pictures last coin first, skipping empty paths, and tallies the
    // coins taken from each folder.
    for (auto it = data.CoinList.rbegin(); it != data.CoinList.rend(); ++it) {
        const tCoinInfo *coin = it->get();
        if (!removed.contains(coin))
            continue;
        for (const QString *path : {&coin->Obverse, &coin->Reverse, &coin->Receipt}) {
            if (!path->isEmpty())
                data.DeletePictureList.append(*path);
        }
        if (coin->Folder)
            --countsBySeries[coin->Folder];
    }
    // Each folder's entry count drops by its removed coins, for example by 3 for three coins.
    for (auto it = countsBySeries.cbegin(); it != countsBySeries.cend(); ++it)
        addToEntryCount(it.key(), it.value());

    // The report's records and made-up coins that point into what goes.
    data.ReportList.removeIf([&](const ReportRecord &record) {
        // A coin record goes if the coin is removed or filed in the branch, and a series record
        // goes if its node is in the branch; other kinds of record stay.
        if (const auto *coin = std::get_if<tCoinInfo *>(&record))
            return removed.contains(*coin) || inBranch((*coin)->Folder);
        if (const auto *series = std::get_if<SeriesNode *>(&record))
            return inBranch(*series);
        return false;
    });
    if (deleting) {
        std::erase_if(data.FakeList,
                      [&](const std::unique_ptr<tCoinInfo> &coin) { return inBranch(coin->Folder); });
    }

    // Counted before the erase, which destroys the coins; every list holding them was cleaned
    // first.
    result.coinsRemoved = int(removed.size());
    std::erase_if(data.CoinList, [&removed](const std::unique_ptr<tCoinInfo> &coin) {
        return removed.contains(coin.get());
    });

    if (deleting) {
        data.FavoriteList.removeIf([&](const SeriesNode *favourite) { return inBranch(favourite); });
        // References that point into the branch are set to null so they do not outlive the nodes.
        for (SeriesNode **special : data.specialSeriesReferences()) {
            if (inBranch(*special))
                *special = nullptr;
        }
        // Read before the node is removed; oldParent is set only when deleting.
        result.oldParent = node->parent();
        // A callback lets whoever shows the tree remove the node; otherwise the tree deletes it
        // itself.
        if (removeNode)
            removeNode(node);
        else
            data.Tree.deleteNode(node);
    }
    data.DataModified = true;

    // Each dropped entry flags its own price list, found through PriceListIndex, as modified, and
    // is counted in entriesRemoved.
    if (deleting && dropEntries) {
        data.dropPriceEntries([&](const tPriceInfo &entry) {
            if (!branch.numberSet.contains(entry.CoinType))
                return false;
            data.PricesModifiedArray[std::size_t(PriceListIndex(entry.CoinType))] = true;
            data.PricesModified = true;
            ++result.entriesRemoved;
            return true;
        });
    }

    // A parent left without children, unless it is the root, is collapsed and its picture chosen
    // again.
    if (SeriesNode *parent = result.oldParent; parent && parent->parent() && !parent->hasChildren()) {
        parent->expanded = false;
        setSeriesPicture(*parent, data.Alternate);
    }
    return result;
}
