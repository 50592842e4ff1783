// Series and coins on the clipboard: the block of the program's own clipboard type (a typed value
// stream), its writer and reader, what a copy gathers, and a paste worked out whole before the
// collection changes, so a damaged block changes nothing.
#pragma once

#include "collection/records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class MainData;
class SeriesNode;

// The clipboard type of copied series and coins. Two running copies of the program hand blocks
// to each other through it.
inline constexpr char QVClipBoardFormat[] = "application/x-orrindel";

// The block's bytes for these folders and coins, in the lists' order. Varieties are written
// packed; the user-field text is written as the coin holds it.
QByteArray CopyListstoClipBoard(const QList<SeriesNode *> &folders, const QList<const tCoinInfo *> &coins);

// One folder record of a block.
struct ClipFolder {
    QString text;
    qint32 ParentFolder = 0;
    tnodeinfo info; // the grade scale and entry count are not transferred
};

// A block read whole. The counts are those the block states (never below 0); the records are
// all of them, read before anything else is done.
struct ClipBlock {
    qint32 folderCount = 0;
    qint32 coinCount = 0;
    std::vector<ClipFolder> folders;
    std::vector<std::unique_ptr<tCoinInfo>> coins; // varieties unpacked, not yet fitted to a collection
};

// Reads a block; false with the reader's reason when it ends early or holds a value of the wrong
// kind. Counts are checked against the bytes left before anything is reserved. The list end
// after the last record is not required.
bool readClipBlock(QByteArrayView bytes, ClipBlock &out, QString *error = nullptr);

// What copying from `node` gathers: the node and everything below it in pre-order as folders
// (none when `node` is the root, which stands for the whole collection), and for every visited
// node the coins of CoinList with its series number, in CoinList order.
void CollectSubtree(const MainData &data, SeriesNode *node, QList<SeriesNode *> &folders,
                    QList<const tCoinInfo *> &coins);

// The coins the grid's "Copy selection" takes: those of CurrCoinList on the current row or
// marked selected, in list order.
QList<const tCoinInfo *> gridCopySelection(const QList<tCoinInfo *> &CurrCoinList, const tCoinInfo *current);

// A paste worked out against a collection, ready to apply. It points at nodes of the tree it
// was planned for: apply it before anything else changes.
struct PastePlan {
    struct Folder {
        SeriesNode *parentNode = nullptr; // a folder of the tree, or
        int parentPlanned = -1;           // an earlier planned folder
        ClipFolder record;
    };
    struct Coin {
        SeriesNode *node = nullptr; // a folder of the tree, or
        int planned = -1;           // a planned folder
        std::unique_ptr<tCoinInfo> coin;
    };
    qint32 folderCount = 0; // as stored, discarded records included
    qint32 coinCount = 0;
    std::vector<Folder> folders;
    std::vector<Coin> coins;
    qint32 MaxInventory = 0; // after the numbers kept and given
};

// Plans a paste of `block` into `data`:
// - a folder whose number the tree (or an earlier record) holds is discarded; a new one goes last
//   below the last folder in tree order with its parent's number, or, when none exists, last
//   below `selected` (top level when there is none);
// - a coin goes to the first folder in tree order with its series number, or is dropped; its
//   user-field text gets one item per field of the collection;
// - an item number that a coin holds (0 included, pasted coins counted) is replaced by the
//   number AssignInventory would give; a kept number raises MaxInventory at once.
PastePlan planPaste(const MainData &data, ClipBlock &&block, SeriesNode *selected, bool ReuseItems);

// What a paste did.
struct PasteResult {
    qint32 folderCount = 0;
    qint32 coinCount = 0;
    QList<SeriesNode *> addedFolders;
    qsizetype coinsAdded = 0;
};

// Adds the planned folders (through `addNode`, so a model can tell its views; the tree's own
// addNode when empty) with the built-in grade scale and their pictures, then the coins at the
// end of CoinList, each counted in its folder and every folder above it. Marks the collection
// modified when anything was added.
PasteResult applyPaste(MainData &data, PastePlan &&plan,
                       const std::function<SeriesNode *(SeriesNode *, const QString &)> &addNode = {});

// The words of the copy and paste messages, translated by the caller.
struct ClipboardWords {
    QString folder = QStringLiteral("folder");
    QString coin = QStringLiteral("coin");
    QString andWord = QStringLiteral("and");
    QString copied = QStringLiteral("were copied to the clipboard.");
    QString pasted = QStringLiteral("pasted from clipboard.");
};
QString copyMessage(qint64 folders, qint64 coins, const ClipboardWords &words);
QString pasteMessage(qint64 folders, qint64 coins, const ClipboardWords &words);
