// New, cloned and deleted coins and their undo, headless: item numbers, the coins New and Clone
// make, a deletion and its undo, the undo list's cap and ownership, and dropping the records of
// removed coins and series. After every case each coin is owned once and every list and record
// names only live coins (the sanitizer build runs these cases too).
#include "catalogue/coin_edits.h"
#include "catalogue/coin_editor.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "foundation/clock.h"
#include "test_collection.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

// Coin types of the three leaf series. The inner series get 1, 2 and 3, so each CoinType here
// names exactly one series of the tree.
constexpr qint32 kCents = 1001;
constexpr qint32 kNickels = 1002;
constexpr qint32 kLoonies = 3001;

// Entire collection > USA > Cents, Nickels; Entire collection > Canada > Loonies.
struct Tree {
    // Filled by makeTree with the nodes data.Tree.addNode returned; each stays nullptr until then.
    SeriesNode *root = nullptr;
    SeriesNode *usa = nullptr;
    SeriesNode *cents = nullptr;
    SeriesNode *nickels = nullptr;
    SeriesNode *canada = nullptr;
    SeriesNode *loonies = nullptr;
};

// Builds the six nodes parents first, since each addNode call takes a parent that must already
// exist.
Tree makeTree(MainData &data)
{
    // Adds one named node under parent (nullptr for the root) and sets its CoinType, which
    // fillCurrCoins and the coins New and Clone make are matched against.
    const auto node = [&data](SeriesNode *parent, const char *name, qint32 coinType) {
        SeriesNode *made = data.Tree.addNode(parent, QString::fromLatin1(name));
        made->info.CoinType = coinType;
        return made;
    };
    Tree tree;
    tree.root = node(nullptr, "Entire Collection", 1);
    tree.usa = node(tree.root, "USA", 2);
    tree.cents = node(tree.usa, "Cents", kCents);
    tree.nickels = node(tree.usa, "Nickels", kNickels);
    tree.canada = node(tree.root, "Canada", 3);
    tree.loonies = node(tree.canada, "Loonies", kLoonies);
    return tree;
}

// Puts a held coin of series into the collection through addHeldCoin and returns that coin. The
// year defaults to 1900 so that cases about item numbers need not give one.
tCoinInfo *addCoin(MainData &data, SeriesNode *series, qint32 inventory, qint32 year = 1900)
{
    return addHeldCoin(data, series, year, QString(), inventory);
}

// A delete record owning a coin of `series` that is no longer in the collection.
void addDeleteRecord(MainData &data, SeriesNode *series, qint32 inventory)
{
    // ownedCoin makes this a delete record as collectionIsWhole sees it: the record, not CoinList,
    // owns the coin.
    auto record = std::make_unique<tUndoCoinInfo>();
    record->ownedCoin = std::make_unique<tCoinInfo>();
    record->ownedCoin->CoinType = series->info.CoinType;
    record->ownedCoin->Folder = series;
    record->ownedCoin->Inventory = inventory;
    // CoinInfo names the owned coin, which is where literalBlockSearch, recordCoins and
    // collectionIsWhole look for a record's coin.
    record->CoinInfo = record->ownedCoin.get();
    data.UndoCoinList.push_back(std::move(record));
}

// Makes the visible list the coins of one coinType, in CoinList order. The delete and add cases
// need it filled because they check how CurrCoinList changes.
void fillCurrCoins(MainData &data, qint32 coinType)
{
    data.CurrCoinList.clear();
    for (const auto &coin : data.CoinList) {
        if (coin->CoinType == coinType)
            data.CurrCoinList.append(coin.get());
    }
}

// The coin each undo record names, in UndoCoinList order with the oldest record first.
QList<tCoinInfo *> recordCoins(const MainData &data)
{
    QList<tCoinInfo *> coins;
    for (const auto &record : data.UndoCoinList)
        coins.append(record->CoinInfo);
    return coins;
}

// Each coin owned once, every list and record naming only live coins, each series counting
// the coins at and below it.
bool collectionIsWhole(const MainData &data, QString &fault)
{
    // live holds each coin CoinList owns; meeting the same pointer twice means two owners of one
    // coin.
    QSet<const tCoinInfo *> live;
    for (const auto &coin : data.CoinList) {
        if (live.contains(coin.get())) {
            fault = QStringLiteral("a coin twice in CoinList");
            return false;
        }
        live.insert(coin.get());
    }
    // alive adds the coins delete records own, so a coin may be owned by CoinList or by one
    // record, never by both or by two records.
    QSet<const tCoinInfo *> alive = live;
    for (const auto &record : data.UndoCoinList) {
        if (record->ownedCoin) {
            if (alive.contains(record->ownedCoin.get())) {
                fault = QStringLiteral("a coin owned twice");
                return false;
            }
            alive.insert(record->ownedCoin.get());
        }
    }
    // Every coin a record names, as CoinInfo or OrgCoin, must still be owned somewhere. A record
    // that owns no coin must name one that is still in CoinList.
    for (const auto &record : data.UndoCoinList) {
        if ((record->CoinInfo && !alive.contains(record->CoinInfo)) || (record->OrgCoin && !alive.contains(record->OrgCoin))) {
            fault = QStringLiteral("a record naming a coin that is gone");
            return false;
        }
        if (!record->ownedCoin && !live.contains(record->CoinInfo)) {
            fault = QStringLiteral("a new-coin record whose coin left the collection");
            return false;
        }
    }
    // The bin and the visible list may only name coins in CoinList, never a deleted coin held by a
    // record.
    for (const auto *list : {&data.BinList.coins(), &data.CurrCoinList}) {
        for (const tCoinInfo *coin : *list) {
            if (!live.contains(coin)) {
                fault = QStringLiteral("a list naming a coin outside CoinList");
                return false;
            }
        }
    }
    // Only the coin alternative of each report record is checked; other alternatives pass.
    for (const ReportRecord &record : data.ReportList) {
        const auto *coin = std::get_if<tCoinInfo *>(&record);
        if (coin && !live.contains(*coin)) {
            fault = QStringLiteral("a report record naming a coin outside CoinList");
            return false;
        }
    }
    // Each coin adds one at its own series and at every ancestor up to the root. For example, a
    // cent adds one to Cents, USA and Entire Collection. Nodes that no coin reaches count 0
    // through counted.value.
    QHash<const SeriesNode *, int> counted;
    for (const auto &coin : data.CoinList) {
        for (const SeriesNode *p = coin->Folder; p; p = p->parent())
            ++counted[p];
    }
    bool countsRight = true;
    // Every node is visited even after a miscount, so fault ends up describing the last wrong node
    // in pre-order.
    data.Tree.forEachPreOrder([&](SeriesNode *node) {
        if (node->info.EntryCount != counted.value(node)) {
            fault = QStringLiteral("%1 counts %2 coins, holds %3").arg(node->text).arg(node->info.EntryCount).arg(counted.value(node));
            countsRight = false;
        }
    });
    return countsRight;
}

// Puts the check in QVERIFY2 so a failure prints the fault text. do/while(false) lets the macro
// stand as one statement, and QVERIFY2 returns from the calling test function when it fails.
#define VERIFY_WHOLE(data)                                                                                             \
    do {                                                                                                               \
        QString fault;                                                                                                 \
        QVERIFY2(collectionIsWhole(data, fault), qPrintable(fault));                                                   \
    } while (false)

// The block search as first written: a block is skipped when 500 holders hold numbers in it,
// counting each coin and each record. Only right where no number has two holders.
qint32 literalBlockSearch(MainData &data)
{
    // Block b covers numbers b*500+1 to b*500+500, and blocks are tried from 0 up to the one
    // holding MaxInventory. For example, MaxInventory 501 tries blocks 0 and 1, and MaxInventory
    // 10 tries block 0 only.
    for (qint32 block = 0; block <= data.MaxInventory / 500; ++block) {
        QSet<qint32> marked;
        int holders = 0;
        // Each holder is counted, so a number held by a coin and by a record adds two to holders
        // but one to marked. With such duplicates a block can reach 500 holders while a number in
        // it is free.
        const auto look = [&](const tCoinInfo *coin) {
            if (coin->Inventory > block * 500 && coin->Inventory <= block * 500 + 500) {
                marked.insert(coin->Inventory);
                ++holders;
            }
        };
        for (const auto &coin : data.CoinList)
            look(coin.get());
        for (const auto &record : data.UndoCoinList)
            look(record->CoinInfo);
        // marked never has more entries than holders, so fewer than 500 holders guarantees a free
        // number inside this block and the unbounded inner loop stops within it. MaxInventory is
        // raised only when that number lies above it.
        if (holders < 500) {
            for (qint32 number = block * 500 + 1;; ++number) {
                if (!marked.contains(number)) {
                    data.MaxInventory = std::max(data.MaxInventory, number);
                    return number;
                }
            }
        }
    }
    // Every searched block held 500: no number is given.
    return 0;
}

// A coin with every stored field set apart from the defaults.
void fillEveryField(tCoinInfo &coin, int seed)
{
    // Every field gets a value built from seed, so two seeds give coins that differ in each field
    // storedFields compares. The four booleans flip with the parity of seed.
    coin.CoinType = kCents;
    coin.Year = 1900 + seed;
    coin.Mint = QStringLiteral("D%1").arg(seed);
    coin.Variety = QStringLiteral("Variety %1").arg(seed);
    coin.GM = QStringLiteral("RB%1").arg(seed);
    coin.Grade = 3 + seed;
    coin.Have = 4 + seed;
    coin.Need = 5 + seed;
    coin.Sell = 6 + seed;
    coin.Sold = 7 + seed;
    coin.Gradedby = QStringLiteral("NGC%1").arg(seed);
    coin.Stored = QStringLiteral("Album %1").arg(seed);
    coin.Purchased = 40000 + seed;
    coin.PurchasePrice = Currency::fromRaw(12500 + seed);
    coin.SellPrice = Currency::fromRaw(99000 + seed);
    coin.TempValue = Currency::fromRaw(55000 + seed);
    coin.Notes = QStringLiteral("Notes\r\n%1").arg(seed);
    coin.Obverse = QStringLiteral("/p/obv%1.jpg").arg(seed);
    coin.Reverse = QStringLiteral("/p/rev%1.jpg").arg(seed);
    coin.Receipt = QStringLiteral("/p/rec%1.jpg").arg(seed);
    coin.OtherImages = QStringLiteral("/p/other%1.jpg,Edge").arg(seed);
    coin.Inventory = 100 + seed;
    coin.Comment = QStringLiteral("Comment %1").arg(seed);
    coin.BuyLock = seed % 2 == 0;
    coin.SellLock = seed % 2 == 1;
    coin.MintError = seed % 2 == 0;
    coin.User1 = seed % 2 == 1;
    coin.UDFstring = QStringLiteral("a%1,F").arg(seed);
}

// The stored fields and TempValue as one text, to compare coins by.
QString storedFields(const tCoinInfo &c)
{
    // Joins the fields with '|' so that one QCOMPARE shows every differing field at once.
    // selected, tag, Folder and PriceInfo are left out, and the tests check them separately.
    return QStringList{QString::number(c.CoinType), QString::number(c.Year), c.Mint, c.Variety, c.GM,
                       QString::number(c.Grade), QString::number(c.Have), QString::number(c.Need),
                       QString::number(c.Sell), QString::number(c.Sold), c.Gradedby, c.Stored,
                       QString::number(c.Purchased), QString::number(c.PurchasePrice.raw),
                       QString::number(c.SellPrice.raw), QString::number(c.TempValue.raw), c.Notes, c.Obverse,
                       c.Reverse, c.Receipt, c.OtherImages, QString::number(c.Inventory), c.Comment,
                       QString::number(c.BuyLock), QString::number(c.SellLock), QString::number(c.MintError),
                       QString::number(c.User1), c.UDFstring}
        .join(QLatin1Char('|'));
}

// Three distinct non-null pointers, used in these tests only as values that ChangedField is
// compared with.
QObject *const kNewButton = reinterpret_cast<QObject *>(0x10);
QObject *const kDeleteButton = reinterpret_cast<QObject *>(0x20);
QObject *const kCommentEdit = reinterpret_cast<QObject *>(0x30);

} // namespace

// Qt Test cases. Each builds its own MainData and tree, so no case sees another's coins or
// records.
class TestCoinEdits : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every case and clears the clock with a null QDateTime, so the fixed time newCoin
    // sets does not carry on.
    void cleanup() { Clock::setNowForTests(QDateTime()); }

    // --- Item numbers

    void assignInventory_data()
    {
        QTest::addColumn<bool>("reuse");
        QTest::addColumn<int>("maxInventory");
        QTest::addColumn<QList<int>>("coins");
        QTest::addColumn<QList<int>>("deleted");     // numbers of coins held by delete records
        QTest::addColumn<QList<int>>("editedCopies"); // coins (by number) with an edit record
        QTest::addColumn<QList<int>>("given");        // each number given joins CoinList
        QTest::addColumn<int>("maxAfter");

        // firstFiveHundred fills block 0 exactly; allBut250 leaves the single gap 250 in it.
        QList<int> firstFiveHundred;
        for (int n = 1; n <= 500; ++n)
            firstFiveHundred << n;
        QList<int> allBut250 = firstFiveHundred;
        allBut250.removeAll(250);

        // Coins 1, 2 and 4 and a deleted coin 5: 3 is free and is given, then 5 is skipped because
        // a record holds it, so 6 is given and MaxInventory becomes 6.
        QTest::newRow("reuse: a deleted coin's number is never given")
            << true << 5 << QList<int>{1, 2, 4} << QList<int>{5} << QList<int>{} << QList<int>{3, 6} << 6;
        // Without reuse, numbering continues from MaxInventory 41 whatever gaps there are: 42,
        // then 43.
        QTest::newRow("no reuse: the next after the highest") << false << 41 << QList<int>{1} << QList<int>{}
                                                             << QList<int>{} << QList<int>{42, 43} << 43;
        // With no coin in CoinList, the records' 3 and 7 do not hold MaxInventory up; numbering
        // restarts at 1 and MaxInventory drops to 2.
        QTest::newRow("no reuse, every coin deleted: counting starts again")
            << false << 7 << QList<int>{} << QList<int>{3, 7} << QList<int>{} << QList<int>{1, 2} << 2;
        // At MaxInventory 99999999 no higher number is given: the gaps after 1, 2 and 3 are used
        // instead, and the maximum stays.
        QTest::newRow("past the last number, free numbers are reused")
            << false << 99999999 << QList<int>{1, 2, 3} << QList<int>{} << QList<int>{} << QList<int>{4, 5}
            << 99999999;
        // Coin 1 also has an edit record, so block 0 has 500 holders but only 499 numbers. 250
        // must still be found; once it is added, the full block yields 501.
        QTest::newRow("a number with two holders counts once")
            << true << 500 << allBut250 << QList<int>{} << QList<int>{1} << QList<int>{250, 501} << 501;
        QTest::newRow("a full block goes on to the next")
            << true << 500 << firstFiveHundred << QList<int>{} << QList<int>{} << QList<int>{501} << 501;
        // MaxInventory 10 limits the search to block 0, which is full, so 0 is given and
        // MaxInventory stays 10.
        QTest::newRow("no free number in the blocks searched gives none")
            << true << 10 << firstFiveHundred << QList<int>{} << QList<int>{} << QList<int>{0} << 10;
    }
    void assignInventory()
    {
        QFETCH(bool, reuse);
        QFETCH(int, maxInventory);
        QFETCH(QList<int>, coins);
        QFETCH(QList<int>, deleted);
        QFETCH(QList<int>, editedCopies);
        QFETCH(QList<int>, given);
        QFETCH(int, maxAfter);
        MainData data;
        const Tree tree = makeTree(data);
        for (int number : coins)
            addCoin(data, tree.cents, number);
        for (int number : deleted)
            addDeleteRecord(data, tree.cents, number);
        // An edit record for each listed coin gives that coin's number a second holder among the
        // records.
        for (int number : editedCopies) {
            for (const auto &coin : data.CoinList) {
                if (coin->Inventory == number)
                    PushCoinUndo(data, *coin, nullptr);
            }
        }
        data.MaxInventory = maxInventory;

        QList<int> results;
        // Each number given is added as a coin before the next call, so the next call must skip
        // it; a 0 result is added too.
        for (qsizetype i = 0; i < given.size(); ++i) {
            const qint32 number = data.AssignInventory(reuse);
            results << number;
            addCoin(data, tree.cents, number);
        }
        QCOMPARE(results, given);
        QCOMPARE(data.MaxInventory, maxAfter);
    }

    // Where no number has two holders, the search gives what the block count gives.
    void assignInventoryMatchesTheBlockCount()
    {
        // Fixed seed, so every run checks the same 200 collections.
        QRandomGenerator rng(30);
        for (int round = 0; round < 200; ++round) {
            MainData data;
            const Tree tree = makeTree(data);
            // Up to 1600 numbers, which spans up to four blocks.
            const int top = 1 + int(rng.bounded(1600));
            QList<int> numbers;
            for (int n = 1; n <= top; ++n)
                numbers << n;
            // Mostly full, with a few gaps, so that whole blocks are often held.
            for (int n = 1; n <= top; ++n) {
                if (rng.bounded(100) < 2)
                    numbers.removeAll(n);
            }
            // About one number in ten goes to a delete record instead of a coin, never to both, so
            // no number has two holders and the block count is exact.
            for (int n : std::as_const(numbers)) {
                if (rng.bounded(10) == 0)
                    addDeleteRecord(data, tree.cents, n);
                else
                    addCoin(data, tree.cents, n);
            }
            // Keeps CoinList non-empty, so the restart seen with an empty collection does not come
            // into play. Number 0 lies in no block, since blocks start at 1.
            if (data.CoinList.empty())
                addCoin(data, tree.cents, 0);
            // Ranges from 0 to top+599, so the search may stop below the held numbers or run past
            // them.
            data.MaxInventory = int(rng.bounded(top + 600));
            // literalBlockSearch raises MaxInventory, so the start value is saved and put back
            // before AssignInventory runs on the same data.
            const qint32 max = data.MaxInventory;
            const qint32 expected = literalBlockSearch(data);
            const qint32 expectedMax = data.MaxInventory;
            data.MaxInventory = max;
            QCOMPARE(data.AssignInventory(true), expected);
            QCOMPARE(data.MaxInventory, expectedMax);
        }
    }

    // --- New and Clone

    void newCoin_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("mint");
        QTest::addColumn<QString>("variety");
        QTest::addColumn<QString>("gm");
        // Day number of 4 March 1921; the expected variety is its short-date text.
        const int varietyDay = dayNumberFromDate(QDate(1921, 3, 4));
        // With exactly one price entry for the series, New takes its year, mint, variety and GM;
        // with two entries these fields stay empty.
        QTest::newRow("one price entry gives its year and mint") << 1 << 1921 << "D" << formatShortDate(varietyDay) << "BN";
        QTest::newRow("several entries give none") << 2 << 0 << "" << "" << "";
    }
    void newCoin()
    {
        QFETCH(int, entries);
        QFETCH(int, year);
        QFETCH(QString, mint);
        QFETCH(QString, variety);
        QFETCH(QString, gm);
        // A fixed clock makes Purchased comparable with a known day.
        Clock::setNowForTests(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        MainData data;
        const Tree tree = makeTree(data);
        // One coin numbered 41 and MaxInventory 41 make the new coin's number 42.
        addCoin(data, tree.cents, 41);
        data.MaxInventory = 41;
        std::vector<std::unique_ptr<tPriceInfo>> prices;
        for (int i = 0; i < entries; ++i) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = kCents;
            entry->Year = 1921 + i;
            entry->Mint = QStringLiteral("D");
            // The variety is stored in packed form; the new coin is expected to carry the plain
            // short-date text.
            entry->Variety = PackVariety(formatShortDate(dayNumberFromDate(QDate(1921, 3, 4))));
            entry->GM = QStringLiteral("BN");
            data.CurrPriceList.append(entry.get());
            prices.push_back(std::move(entry));
        }
        // Checks the packed prefix only when there is one entry; with two entries the first
        // condition already holds.
        QVERIFY(data.CurrPriceList.size() != 1 || data.CurrPriceList.front()->Variety.startsWith(QStringLiteral("\\d/")));

        const std::unique_ptr<tCoinInfo> coin = makeNewCoin(data, *tree.cents, false);
        QCOMPARE(coin->Year, year);
        QCOMPARE(coin->Mint, mint);
        QCOMPARE(coin->Variety, variety);
        QCOMPARE(coin->GM, gm);
        QCOMPARE(coin->Grade, -1);
        QCOMPARE(coin->Have, 1);
        // Need, Sell and Sold together are 0.
        QCOMPARE(coin->Need + coin->Sell + coin->Sold, 0);
        QCOMPARE(coin->Purchased, dayNumberFromDate(QDate(2026, 12, 12)));
        QCOMPARE(coin->Inventory, 42);
        QCOMPARE(coin->CoinType, kCents);
        QCOMPARE(coin->Folder, tree.cents);
        QVERIFY(coin->UDFstring.isEmpty());
        QVERIFY(!coin->selected && !coin->BuyLock && !coin->SellLock && !coin->MintError && !coin->User1);
        // data outlives prices, since it is declared first, so the pointers into prices are
        // removed before prices frees the entries.
        data.CurrPriceList.clear();
    }

    void newCoinUserFields_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("values");
        // UDFstring has one comma-separated slot per field. In these rows a text field and empty
        // space give an empty slot and a check box gives F.
        QTest::newRow("text, empty space, check box") << QList<int>{0, 10, 4} << ",,F";
        QTest::newRow("pick list, money, date, number, phone") << QList<int>{2, 5, 6, 7, 8} << "-1,$0.00,0,0,";
        // A text field alone gives two quote characters, not an empty string.
        QTest::newRow("one text field") << QList<int>{0} << "\"\"";
        QTest::newRow("no fields") << QList<int>{} << "";
    }
    void newCoinUserFields()
    {
        QFETCH(QList<int>, types);
        QFETCH(QString, values);
        MainData data;
        const Tree tree = makeTree(data);
        for (int type : types) {
            data.UDFlist.push_back(std::make_unique<tUDFfield>());
            data.UDFlist.back()->FieldType = type;
        }
        QCOMPARE(makeNewCoin(data, *tree.cents, false)->UDFstring, values);
    }

    void cloneCopiesTheStoredFields()
    {
        MainData data;
        const Tree tree = makeTree(data);
        // Source sits in Nickels, but fillEveryField gives it CoinType kCents and number 101.
        tCoinInfo *source = addCoin(data, tree.nickels, 0);
        fillEveryField(*source, 1);
        source->selected = true;
        source->tag = 7;
        // The clone's number comes from MaxInventory: 200 gives 201.
        data.MaxInventory = 200;
        // The clone must not share the source's price entry.
        tPriceInfo entry;
        source->PriceInfo = &entry;

        const std::unique_ptr<tCoinInfo> clone = makeClonedCoin(data, *source, *tree.cents, false);
        // Expected: the source's stored fields with the target series' CoinType and the fresh
        // number.
        tCoinInfo expected = *source;
        expected.CoinType = kCents;
        expected.Inventory = 201;
        QCOMPARE(storedFields(*clone), storedFields(expected));
        QCOMPARE(clone->Folder, tree.cents);
        QVERIFY(!clone->selected);
        QCOMPARE(clone->PriceInfo, nullptr);
        QCOMPARE(clone->tag, 0);
    }

    // --- Adding and its undo

    void undoOfNewRemovesTheCoin_data()
    {
        QTest::addColumn<bool>("rowCurrent");
        QTest::newRow("a row was current") << true;
        QTest::newRow("the visible list was empty") << false;
    }
    void undoOfNewRemovesTheCoin()
    {
        QFETCH(bool, rowCurrent);
        MainData data;
        const Tree tree = makeTree(data);
        tCoinInfo *before = addCoin(data, tree.cents, 1);
        addCoin(data, tree.nickels, 2);
        data.MaxInventory = 2;
        fillCurrCoins(data, kCents);
        // Cleared so the check below shows that addNewCoin sets it.
        data.DataModified = false;

        // The new coin joins CoinList and is appended to the visible list whether or not a row was
        // current. With true as the last argument it also joins the bin.
        tCoinInfo *added = addNewCoin(data, makeNewCoin(data, *tree.cents, false), rowCurrent ? before : nullptr,
                                      kNewButton, true);
        QCOMPARE(data.CurrCoinList, (QList<tCoinInfo *>{before, added}));
        QCOMPARE(data.BinList.coins(), QList<tCoinInfo *>{added});
        QCOMPARE(tree.cents->info.EntryCount, 2);
        QCOMPARE(tree.root->info.EntryCount, 3);
        QVERIFY(data.DataModified);
        QCOMPARE(int(data.UndoCoinList.size()), 1);
        QCOMPARE(coinUndoKind(*data.UndoCoinList.back()), CoinUndoKind::NewCoin);
        // OrgCoin is the row current at the click, or the new coin itself when there was none;
        // undo hands that row back.
        QCOMPARE(data.UndoCoinList.back()->OrgCoin, rowCurrent ? before : added);
        // A report record of the new coin, so the undo must clear it as well.
        data.ReportList.append(added);
        VERIFY_WHOLE(data);

        // Undoing a new coin removes it from CoinList, the visible list, the bin and the report,
        // and lowers the series counts. Its record goes too, so a further undo returns nothing.
        const std::optional<CoinUndoResult> undone = applyCoinUndo(data, false);
        QVERIFY(undone);
        QCOMPARE(undone->kind, CoinUndoKind::NewCoin);
        QCOMPARE(undone->ChangedField, kNewButton);
        QCOMPARE(undone->rowCoin, rowCurrent ? before : nullptr);
        QCOMPARE(int(data.CoinList.size()), 2);
        QCOMPARE(data.CurrCoinList, QList<tCoinInfo *>{before});
        QVERIFY(data.BinList.isEmpty());
        QVERIFY(data.ReportList.isEmpty());
        QVERIFY(data.UndoCoinList.empty());
        QCOMPARE(tree.cents->info.EntryCount, 1);
        QCOMPARE(tree.root->info.EntryCount, 2);
        VERIFY_WHOLE(data);
        QVERIFY(!applyCoinUndo(data, false));
    }

    // --- Deleting and its undo

    // Visible A to D, B current, A and D marked: B, D and A go, in that order, and come back
    // the other way round, none into the bin.
    void deleteAndUndoOneByOne()
    {
        MainData data;
        const Tree tree = makeTree(data);
        tCoinInfo *a = addCoin(data, tree.cents, 1, 1901);
        tCoinInfo *b = addCoin(data, tree.cents, 2, 1902);
        tCoinInfo *c = addCoin(data, tree.cents, 3, 1903);
        tCoinInfo *d = addCoin(data, tree.cents, 4, 1904);
        tCoinInfo *other = addCoin(data, tree.loonies, 5);
        data.MaxInventory = 5;
        fillCurrCoins(data, kCents);
        // The marked coins, besides the current row b.
        a->selected = true;
        d->selected = true;
        a->Obverse = QStringLiteral("/p/a-obv.jpg");
        b->Reverse = QStringLiteral("/p/b-rev.jpg");
        b->Receipt = QStringLiteral("/p/b-rec.jpg");
        // Bin and report hold doomed and surviving coins alike, so RemoveCoin must take out only
        // the doomed ones.
        for (tCoinInfo *binned : {a, c, other})
            data.BinList.append(binned);
        data.ReportList = {d, c};
        PushCoinUndo(data, *c, kCommentEdit); // an older record of a coin that stays

        // The current coin comes first, then the marked coins, here d before a.
        const QList<tCoinInfo *> doomed = coinsToDelete(data.CurrCoinList, b);
        QCOMPARE(doomed, (QList<tCoinInfo *>{b, d, a}));
        RemoveCoin(data, doomed, kDeleteButton);

        QCOMPARE(data.CurrCoinList, QList<tCoinInfo *>{c});
        // a leaves the bin; c and other stay in their order.
        QCOMPARE(data.BinList.coins(), (QList<tCoinInfo *>{c, other}));
        QCOMPARE(data.ReportList.size(), 1);
        QCOMPARE(int(data.CoinList.size()), 2);
        // Record 0 is the older edit of c; after it comes one delete record per coin, in deletion
        // order.
        QCOMPARE(recordCoins(data).mid(1), (QList<tCoinInfo *>{b, d, a}));
        for (std::size_t i = 1; i < data.UndoCoinList.size(); ++i) {
            QCOMPARE(coinUndoKind(*data.UndoCoinList[i]), CoinUndoKind::Delete);
            QCOMPARE(data.UndoCoinList[i]->ChangedField, kDeleteButton);
        }
        // Picture paths of the deleted coins in deletion order; the empty paths of the other
        // picture fields are not listed.
        QCOMPARE(data.DeletePictureList, (QStringList{"/p/b-rev.jpg", "/p/b-rec.jpg", "/p/a-obv.jpg"}));
        QCOMPARE(tree.cents->info.EntryCount, 1);
        // USA counts c only, since Nickels is empty; the root also counts the loonie.
        QCOMPARE(tree.usa->info.EntryCount, 1);
        QCOMPARE(tree.root->info.EntryCount, 2);
        VERIFY_WHOLE(data);

        QList<tCoinInfo *> returned;
        // Each undo brings back the coin deleted last, leaving the edit of c alone.
        for (int click = 0; click < 3; ++click) {
            const std::optional<CoinUndoResult> undone = applyCoinUndo(data, false);
            QVERIFY(undone);
            QCOMPARE(undone->kind, CoinUndoKind::Delete);
            QCOMPARE(undone->ChangedField, kDeleteButton);
            returned << undone->rowCoin;
            VERIFY_WHOLE(data);
        }
        QCOMPARE(returned, (QList<tCoinInfo *>{a, d, b}));
        // Restored coins do not go back into the bin, and their paths leave DeletePictureList.
        QCOMPARE(data.BinList.coins(), (QList<tCoinInfo *>{c, other}));
        QVERIFY(data.DeletePictureList.isEmpty());
        QCOMPARE(int(data.CoinList.size()), 5);
        QCOMPARE(tree.cents->info.EntryCount, 4);
        QCOMPARE(tree.root->info.EntryCount, 5);
        QCOMPARE(int(data.UndoCoinList.size()), 1);
        // Nobody took the numbers, so each coin keeps its own.
        QCOMPARE(a->Inventory, 1);
        QCOMPARE(b->Inventory, 2);
    }

    // A deletion larger than the undo list: the coins of the records that fall off are freed.
    void deletingMoreCoinsThanTheListHolds()
    {
        MainData data;
        const Tree tree = makeTree(data);
        // All 250 cents are marked, so a deletion from any row removes every one of them.
        for (int n = 1; n <= 250; ++n)
            addCoin(data, tree.cents, n)->selected = true;
        tCoinInfo *kept = addCoin(data, tree.nickels, 251);
        fillCurrCoins(data, kCents);
        // The current row is the coin numbered 11.
        tCoinInfo *current = data.CurrCoinList.at(10);
        PushCoinUndo(data, *current, kCommentEdit);
        // An empty call leaves the edit record in place.
        data.dropCoinUndoRecords({}, {}); // drops nothing

        // More delete records are made than the list can hold. Only the newest kCoinUndoLimit
        // stay, and the edit record of the current coin is among those that fall off.
        RemoveCoin(data, coinsToDelete(data.CurrCoinList, current), kDeleteButton);
        QCOMPARE(int(data.UndoCoinList.size()), kCoinUndoLimit);
        QCOMPARE(data.CoinList.size(), std::size_t(1));
        QCOMPARE(data.CoinList.front().get(), kept);
        QVERIFY(data.CurrCoinList.isEmpty());
        // The newest records hold the last coins removed: the first coins of the list.
        QCOMPARE(data.UndoCoinList.back()->CoinInfo->Inventory, 1);
        // No cent remains, while the nickel still counts under USA.
        QCOMPARE(tree.cents->info.EntryCount, 0);
        VERIFY_WHOLE(data);
    }

    // --- The undo list

    void theNewestHundredAreKept()
    {
        MainData data;
        const Tree tree = makeTree(data);
        tCoinInfo *shown = addCoin(data, tree.cents, 1);
        // The new-coin record comes first, then kCoinUndoLimit edit records push it off the front.
        tCoinInfo *added = addNewCoin(data, makeNewCoin(data, *tree.cents, false), shown, kNewButton, false);
        // Each push saves the grade before the change, so the first saves the new coin's -1.
        for (int grade = 0; grade < kCoinUndoLimit; ++grade) {
            PushCoinUndo(data, *added, kCommentEdit);
            added->Grade = grade;
        }
        // The new-coin record fell off; its coin stays in the collection.
        QCOMPARE(int(data.UndoCoinList.size()), kCoinUndoLimit);
        QCOMPARE(coinUndoKind(*data.UndoCoinList.front()), CoinUndoKind::Edit);
        QVERIFY(data.findOwnedCoin(added) != data.CoinList.end());
        VERIFY_WHOLE(data);

        int undos = 0;
        // Each undo restores one saved grade. With the new-coin record gone, the coin stays and
        // CoinList keeps both coins.
        while (applyCoinUndo(data, false))
            ++undos;
        QCOMPARE(undos, kCoinUndoLimit);
        QCOMPARE(added->Grade, -1);
        QCOMPARE(data.CoinList.size(), std::size_t(2));
        VERIFY_WHOLE(data);
    }

    void editUndoRestoresEveryStoredField()
    {
        MainData data;
        const Tree tree = makeTree(data);
        tCoinInfo *coin = addCoin(data, tree.cents, 0);
        fillEveryField(*coin, 1);
        const QString before = storedFields(*coin);
        // Matches the saved number 101, which seed 1 gives.
        data.MaxInventory = 101;
        PushCoinUndo(data, *coin, kCommentEdit);

        fillEveryField(*coin, 2);
        // Every stored field changes, Inventory to 0. Undo must restore all of them, but selected
        // and tag keep their present values.
        coin->Inventory = 0;
        coin->selected = true;
        coin->tag = 9;
        const std::optional<CoinUndoResult> undone = applyCoinUndo(data, false);
        QVERIFY(undone);
        QCOMPARE(undone->kind, CoinUndoKind::Edit);
        QCOMPARE(undone->rowCoin, coin);
        QCOMPARE(undone->ChangedField, kCommentEdit);
        QCOMPARE(storedFields(*coin), before);
        QVERIFY(coin->selected);
        QCOMPARE(coin->tag, 9);
        QCOMPARE(coin->Folder, tree.cents);
        QVERIFY(data.UndoCoinList.empty());
        QVERIFY(data.DataModified);
    }

    void pushesNothingWhileAnUndoRuns()
    {
        MainData data;
        tCoinInfo coin;
        // While an undo runs, PushCoinUndo records nothing, so edits the undo itself makes add no
        // new records.
        data.UndoCoinInProgress = true;
        PushCoinUndo(data, coin, kCommentEdit);
        QVERIFY(data.UndoCoinList.empty());
    }

    // --- Item numbers restored by undo stay unique

    void editUndoKeepsItemNumbersUnique_data()
    {
        QTest::addColumn<int>("otherNumber"); // the other coin's number at the undo
        QTest::addColumn<int>("restored");
        QTest::addColumn<int>("maxAfter");
        // The number 50 is free at the undo, so it comes back and MaxInventory rises to 50.
        QTest::newRow("the saved number is free") << 8 << 50 << 50;
        // The other coin holds 50, so the coin keeps 7; MaxInventory is already 50.
        QTest::newRow("another coin holds the saved number") << 50 << 7 << 50;
    }
    void editUndoKeepsItemNumbersUnique()
    {
        QFETCH(int, otherNumber);
        QFETCH(int, restored);
        QFETCH(int, maxAfter);
        MainData data;
        const Tree tree = makeTree(data);
        tCoinInfo *coin = addCoin(data, tree.cents, 50);
        tCoinInfo *other = addCoin(data, tree.nickels, 8);
        data.MaxInventory = 50;
        PushCoinUndo(data, *coin, kCommentEdit);
        // addCoin leaves Grade 0, which the undo must bring back.
        coin->Grade = 12;
        // Item numbers are edited and swapped without undo records.
        coin->Inventory = 7;
        other->Inventory = otherNumber;
        // MaxInventory follows the highest number now in use, as after a real edit.
        data.MaxInventory = std::max(7, otherNumber);

        QVERIFY(applyCoinUndo(data, false));
        // Grade always returns, but the saved number returns only when no other coin holds it.
        QCOMPARE(coin->Grade, 0);
        QCOMPARE(coin->Inventory, restored);
        QCOMPARE(other->Inventory, otherNumber);
        QCOMPARE(data.MaxInventory, maxAfter);
    }

    void deleteUndoKeepsItemNumbersUnique_data()
    {
        QTest::addColumn<bool>("numberTaken");
        QTest::addColumn<int>("restored");
        QTest::addColumn<int>("maxAfter");
        // Number 3 is free: the coin gets it back, and MaxInventory stays 4.
        QTest::newRow("its number is free") << false << 3 << 4;
        // The other coin holds 3, so the restored coin gets the next after MaxInventory 4, which
        // is 5, and MaxInventory becomes 5.
        QTest::newRow("another coin took its number") << true << 5 << 5;
    }
    void deleteUndoKeepsItemNumbersUnique()
    {
        QFETCH(bool, numberTaken);
        QFETCH(int, restored);
        QFETCH(int, maxAfter);
        MainData data;
        const Tree tree = makeTree(data);
        tCoinInfo *deleted = addCoin(data, tree.cents, 3);
        tCoinInfo *other = addCoin(data, tree.cents, 4);
        data.MaxInventory = 4;
        fillCurrCoins(data, kCents);
        RemoveCoin(data, {deleted}, kDeleteButton);
        // The number is taken without an undo record, as an item-number edit would.
        if (numberTaken)
            other->Inventory = 3;

        const std::optional<CoinUndoResult> undone = applyCoinUndo(data, false);
        QVERIFY(undone);
        QCOMPARE(undone->rowCoin, deleted);
        QCOMPARE(deleted->Inventory, restored);
        QCOMPARE(data.MaxInventory, maxAfter);
        VERIFY_WHOLE(data);
    }

    // --- Records of removed coins and series

    void dropsTheRecordsOfRemovedCoinsAndSeries()
    {
        MainData data;
        const Tree tree = makeTree(data);
        tCoinInfo *cent = addCoin(data, tree.cents, 1);
        tCoinInfo *nickel = addCoin(data, tree.nickels, 2);
        tCoinInfo *loonie = addCoin(data, tree.loonies, 3);
        tCoinInfo *loonie2 = addCoin(data, tree.loonies, 4);
        data.MaxInventory = 4;
        PushCoinUndo(data, *cent, kCommentEdit);                              // in the removed branch
        fillCurrCoins(data, kNickels);
        RemoveCoin(data, {nickel}, kDeleteButton);                            // deleted, of the removed branch
        // A new loonie while cent is the current row, so its record's OrgCoin is cent.
        addNewCoin(data, makeNewCoin(data, *tree.loonies, false), cent, kNewButton, false); // OrgCoin removed
        PushCoinUndo(data, *loonie, kCommentEdit);                            // kept
        PushCoinUndo(data, *loonie2, kCommentEdit);                           // its coin is removed
        // Records: edit of cent, delete of nickel, new loonie, edit of loonie, edit of loonie2.
        QCOMPARE(int(data.UndoCoinList.size()), 5);

        // The series operation frees USA with its coins, and one Canadian coin.
        data.dropCoinUndoRecords({cent, loonie2}, {tree.usa});
        // Only the records are dropped: this case removes no coin from CoinList. The edit of
        // loonie stays, because it names neither a given coin nor a coin of USA.
        QCOMPARE(int(data.UndoCoinList.size()), 1);
        QCOMPARE(data.UndoCoinList.front()->OrgCoin, loonie);
    }
};

// Runs the cases under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCoinEdits)
#include "test_coin_edits.moc"
