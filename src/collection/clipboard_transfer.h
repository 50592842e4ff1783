// Series and coins on the clipboard: the block of the program's own clipboard type (a typed value
// stream), its writer and reader, what a copy gathers, and a paste worked out whole before the
// collection changes, so a damaged block changes nothing.
#pragma once

#include "collection/records.h"
#include "collection/typed_stream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QSet>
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

// The block written a piece at a time, so a long copy can show how far it has come and be
// stopped. The folders and coins must stay as they are until the block is whole.
class ClipBlockWriter
{
public:
    ClipBlockWriter(QList<SeriesNode *> folders, QList<const tCoinInfo *> coins);
    ClipBlockWriter(const ClipBlockWriter &) = delete;
    ClipBlockWriter &operator=(const ClipBlockWriter &) = delete;

    // Writes on until the deadline has passed; true once the block is whole.
    bool writeUntil(const QDeadlineTimer &deadline);
    int percentDone() const;
    QByteArray takeBytes() { return std::move(m_bytes); }

private:
    QList<SeriesNode *> m_folders;
    QList<const tCoinInfo *> m_coins;
    QByteArray m_bytes;
    TypedWriter m_out;
    qsizetype m_written = -1; // records written; -1 before the counts
};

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

// The same reading a piece at a time. `bytes` must outlive the reader.
class ClipBlockReader
{
public:
    explicit ClipBlockReader(QByteArrayView bytes);

    // Reads on until the deadline has passed; true once the block is read whole or has failed.
    bool readUntil(const QDeadlineTimer &deadline);
    // Once finished: whether the block was read whole, and why not.
    bool ok() const { return m_ok; }
    const QString &errorString() const { return m_error; }
    ClipBlock &block() { return m_block; }
    int percentDone() const;

private:
    bool fail(const QString &reason = {});

    TypedReader m_in;
    ClipBlock m_block;
    bool m_started = false;
    bool m_finished = false;
    bool m_ok = true;
    QString m_error;
    std::size_t m_foldersRead = 0;
};

// What copying from `node` gathers: the node and everything below it in pre-order as folders
// (none when `node` is the root, which stands for the whole collection), and for every visited
// node the coins of CoinList with its series number, in CoinList order.
void CollectSubtree(const MainData &data, SeriesNode *node, QList<SeriesNode *> &folders,
                    QList<const tCoinInfo *> &coins);

// The same gathering a piece at a time; the tree and the coins must stay as they are meanwhile.
class SubtreeCollector
{
public:
    SubtreeCollector(const MainData &data, SeriesNode *node);

    // Gathers on until the deadline has passed; true once everything is gathered.
    bool collectUntil(const QDeadlineTimer &deadline);
    int percentDone() const;
    QList<SeriesNode *> &folders() { return m_folders; }
    QList<const tCoinInfo *> &coins() { return m_coins; }

private:
    const MainData &m_data;
    std::vector<SeriesNode *> m_order; // the subtree in pre-order
    QHash<qint32, QList<const tCoinInfo *>> m_byType;
    std::size_t m_scanned = 0; // coins of CoinList looked at
    bool m_finished = false;
    QList<SeriesNode *> m_folders;
    QList<const tCoinInfo *> m_coins;
};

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

// The same planning a piece at a time. The collection must stay as it is until the plan has been
// applied; the planner itself changes nothing.
class PastePlanner
{
public:
    PastePlanner(const MainData &data, ClipBlock &&block, SeriesNode *selected, bool ReuseItems);

    // Plans on until the deadline has passed; true once the plan is whole.
    bool planUntil(const QDeadlineTimer &deadline);
    int percentDone() const;
    PastePlan takePlan() { return std::move(m_plan); }

private:
    void planFolders();
    void planCoin(std::unique_ptr<tCoinInfo> &coin);

    const MainData &m_data;
    ClipBlock m_block;
    SeriesNode *m_selected;
    bool m_reuseItems;
    PastePlan m_plan;
    enum class Step { Folders, HeldNumbers, UndoNumbers, Coins, Done } m_step = Step::Folders;
    std::size_t m_at = 0; // the next coin of the list the step walks
    QHash<qint32, SeriesNode *> m_firstByType;
    QHash<qint32, int> m_planned; // numbers of planned folders
    QSet<qint32> m_held;          // item numbers coins hold
    QSet<qint32> m_assigned;      // and those AssignInventory counts as held (undo records too)
    qint64 m_holders = 0;
    qint32 m_maxInventory = 0;
    bool m_empty = true;
    qint64 m_lowestFree = 1;
};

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
