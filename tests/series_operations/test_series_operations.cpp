// Series operations without widgets: the delete and empty questions and what a removal leaves
// behind, new series and their numbers, the properties written back, the measure boxes, and the
// orders of a sort.
#include "catalogue/report_bin.h"
#include "catalogue/series_properties.h"
#include "catalogue/series_removal.h"
#include "catalogue/series_sort.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/series_pictures.h"
#include "collection/series_tree.h"
#include "collection_walk.h"
#include "test_collection.h"

#include <QCollator>
#include <QtTest>

namespace {

// The text is returned unchanged and both context arguments are ignored, so the questions can be
// compared with their English wording.
QString english(const QString &, const QString &, const QString &text)
{
    return text;
}

// Entire Collection (1)
//   Coins (1000)
//     Proof sets (1050)          1 coin
//     Cents (1001)               2 coins; 2 entries
//   My set (5000001)             1 coin
//     First (5000002)            1 coin; 1 entry (list 500)
//     Moved in (41001)           no coins; 1 entry (list 41): a series moved under the user's
//   Lone (4999999)               1 coin; 1 entry
struct Collection {
    MainData data;
    SeriesNode *root = nullptr;
    SeriesNode *coins = nullptr;
    SeriesNode *proofs = nullptr;
    SeriesNode *cents = nullptr;
    SeriesNode *mySet = nullptr;
    SeriesNode *first = nullptr;
    SeriesNode *movedIn = nullptr;
    SeriesNode *lone = nullptr;

    // Builds the tree pictured above. Series pictures are assigned before any coin is added, and
    // coins and entries are added only once all their series exist.
    Collection()
    {
        const auto add = [this](SeriesNode *parent, const char *name, qint32 number) {
            return addSeries(data, parent, QString::fromLatin1(name), number);
        };
        root = add(nullptr, "Entire Collection", 1);
        coins = add(root, "Coins", 1000);
        proofs = add(coins, "Proof sets", 1050);
        cents = add(coins, "Cents", 1001);
        mySet = add(root, "My set", 5000001);
        first = add(mySet, "First", 5000002);
        movedIn = add(mySet, "Moved in", 41001);
        lone = add(root, "Lone", 4999999);
        setAllSeriesPictures(data.Tree, false);
        coin(proofs, "proof.jpg", "", "");
        coin(cents, "c1-front.jpg", "c1-back.jpg", "");
        coin(cents, "", "", "c2-receipt.jpg");
        coin(mySet, "set-front.jpg", "", "set-receipt.jpg");
        coin(first, "", "first-back.jpg", "");
        coin(lone, "", "", "");
        entry(1001, 1909);
        entry(1001, 1943);
        entry(5000002, 2001);
        entry(41001, 1999);
        entry(4999999, 1980);
    }

    // Each coin takes its series' number and folder, and adds one to the series' EntryCount. The
    // delete test expects the root's count to fall by 2 when two coins below it go, so the count
    // is visible above the series as well.
    tCoinInfo *coin(SeriesNode *series, const char *obverse, const char *reverse, const char *receipt)
    {
        auto owned = std::make_unique<tCoinInfo>();
        owned->CoinType = series->info.CoinType;
        owned->Folder = series;
        owned->Obverse = QString::fromLatin1(obverse);
        owned->Reverse = QString::fromLatin1(reverse);
        owned->Receipt = QString::fromLatin1(receipt);
        addToEntryCount(series, 1);
        data.CoinList.push_back(std::move(owned));
        return data.CoinList.back().get();
    }
    tPriceInfo *entry(qint32 coinType, qint32 year)
    {
        auto owned = std::make_unique<tPriceInfo>();
        owned->CoinType = coinType;
        owned->Year = year;
        data.PriceList.push_back(std::move(owned));
        // The price list is announced as changed after every push, so anything derived from it
        // sees each new entry.
        data.pricesChanged();
        return data.PriceList.back().get();
    }
    // Returns the nth coin, in CoinList order, whose folder is the given series; nth counts down
    // only on matching coins. For example, coinOf(cents, 1) returns the second Cents coin. It
    // returns nullptr when the series has fewer coins than that.
    tCoinInfo *coinOf(const SeriesNode *series, int nth = 0)
    {
        for (const auto &owned : data.CoinList) {
            if (owned->Folder == series && nth-- == 0)
                return owned.get();
        }
        return nullptr;
    }
    // Returns the first series with that name in pre-order, or nullptr if there is none.
    SeriesNode *named(const QString &name) const
    {
        SeriesNode *found = nullptr;
        data.Tree.forEachPreOrder([&](SeriesNode *node) {
            if (!found && node->text == name)
                found = node;
        });
        return found;
    }
};

QStringList childNames(const SeriesNode *node)
{
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i)
        names << node->child(i)->text;
    return names;
}

} // namespace

class TestSeriesOperations : public QObject
{
    Q_OBJECT

private slots:
    // Some measure tests change the number locale, so it is reset after every test function to
    // keep it from leaking into the next one.
    void cleanup() { resetNumberLocale(); }

    // Worked counts from the tree. Deleting My set removes 3 folders (My set, First and Moved in)
    // and 2 coins (one in My set, one in First). Its entries for 5000002 and 41001 trigger the
    // entry question. Emptying counts only coins, so Moved in reports "0 coins", in the plural.
    void questions_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("asksAboutEntries");

        QTest::newRow("empty a series of one coin")
            << "Proof sets" << true
            << "You've selected to empty the folder \"Proof sets\".  This will delete 1 coin. \rAre you sure?"
            << false;
        QTest::newRow("empty a series without coins")
            << "Moved in" << true
            << "You've selected to empty the folder \"Moved in\".  This will delete 0 coins. \rAre you sure?" << false;
        QTest::newRow("delete a user series with entries below it")
            << "My set" << false
            << "You've selected to delete the coin type \"My set\".  This will delete 3 folders and 2 coins. "
               "\r\rDo you want to delete the price list entries in this folder as well? If you do, they will not "
               "be available in other collections."
            << true;
        QTest::newRow("delete one folder of one coin")
            << "Proof sets" << false
            << "You've selected to delete the coin type \"Proof sets\".  This will delete 1 folder and 1 coin. "
               "\rAre you sure?"
            << false;
        // Lone has its own price entry, yet no entry question is asked, as the row's name says for
        // series below the user numbers.
        QTest::newRow("a series below the user numbers never asks about entries")
            << "Lone" << false
            << "You've selected to delete the coin type \"Lone\".  This will delete 1 folder and 1 coin. "
               "\rAre you sure?"
            << false;
    }

    void questions()
    {
        QFETCH(QString, series);
        QFETCH(bool, empty);
        QFETCH(QString, question);
        QFETCH(bool, asksAboutEntries);
        Collection c;
        const BranchRemoval mode = empty ? BranchRemoval::Empty : BranchRemoval::Delete;
        // The same examined branch feeds both the flag and the question, as it would in the
        // program.
        const SeriesBranch branch = examineBranch(c.data, *c.named(series), mode);
        QCOMPARE(branch.hasPriceEntries, asksAboutEntries);
        QCOMPARE(removalQuestion(branch, mode, english), question);
    }

    void userSeriesWithoutEntriesAsksTwoButtons()
    {
        Collection c;
        // Removing every entry above 5,000,000 and the 41001 entry leaves My set's branch without
        // entries. The question then falls back to the two-button "Are you sure?".
        std::erase_if(c.data.PriceList, [](const auto &e) { return e->CoinType > 5000000 || e->CoinType == 41001; });
        c.data.pricesChanged();
        const SeriesBranch branch = examineBranch(c.data, *c.mySet, BranchRemoval::Delete);
        QVERIFY(!branch.hasPriceEntries);
        QVERIFY(removalQuestion(branch, BranchRemoval::Delete, english).endsWith(QStringLiteral("\rAre you sure?")));
    }

    void deleteEffects_data()
    {
        QTest::addColumn<bool>("dropEntries");
        QTest::newRow("entries kept (No)") << false;
        QTest::newRow("entries deleted (Yes)") << true;
    }

    // Every kind of list is pointed into My set's branch before the delete. The test then checks
    // what each list keeps and that staleReferences finds nothing left dangling.
    void deleteEffects()
    {
        QFETCH(bool, dropEntries);
        Collection c;
        MainData &data = c.data;
        tCoinInfo *setCoin = c.coinOf(c.mySet);
        tCoinInfo *firstCoin = c.coinOf(c.first);
        tCoinInfo *centCoin = c.coinOf(c.cents);
        PutCoinsInBin(data, {centCoin, setCoin, firstCoin});
        data.CurrCoinList = {setCoin};
        data.ReportList = {ReportRecord{firstCoin}, ReportRecord{c.movedIn}, ReportRecord{centCoin}};
        data.FavoriteList = {c.cents, c.first, c.mySet};
        data.QuarterNode = c.first;
        data.DollarNode = c.cents;
        data.ATBNode = c.mySet;
        // Undo records: an edit of the set's coin, an edit of a coin elsewhere, an edit of the
        // first series' entry and one of the cents' entry.
        for (tCoinInfo *edited : {setCoin, centCoin}) {
            // Each undo record owns a copy of the coin, and CoinInfo points at that copy; OrgCoin
            // points at the live coin in CoinList. The record for setCoin must go and the record
            // for centCoin must stay.
            auto record = std::make_unique<tUndoCoinInfo>();
            record->ownedCoin = std::make_unique<tCoinInfo>(*edited);
            record->CoinInfo = record->ownedCoin.get();
            record->OrgCoin = edited;
            data.UndoCoinList.push_back(std::move(record));
        }
        for (const auto &[series, number] : {std::pair{c.first, 5000002}, std::pair{c.cents, 1001}}) {
            auto record = std::make_unique<tUndoPriceInfo>();
            record->CoinType = number;
            record->Folder = series;
            record->DestPriceInfo = std::make_unique<tPriceInfo>();
            record->DestPriceInfo->CoinType = number;
            data.UndoPriceList.push_back(std::move(record));
        }
        data.DeletePictureList = {QStringLiteral("earlier.jpg")};
        // Taken before removal so the drop caused by the two removed coins can be checked.
        const int rootCount = c.root->info.EntryCount;

        const SeriesBranch branch = examineBranch(data, *c.mySet, BranchRemoval::Delete);
        QCOMPARE(branch.numbers, (QList<qint32>{5000001, 5000002, 41001}));
        QCOMPARE(branch.coins, 2);
        int removedNodes = 0;
        // The callback is handed the node to take out of the tree; the test counts the calls.
        const BranchRemovalResult result = RemoveSeriesBranch(data, branch, BranchRemoval::Delete, dropEntries,
                                                              [&](SeriesNode *node) {
                                                                  ++removedNodes;
                                                                  data.Tree.deleteNode(node);
                                                              });

        // One call only: the branch's top series is removed, and its sub-series go with it.
        QCOMPARE(removedNodes, 1);
        QCOMPARE(result.coinsRemoved, 2);
        QCOMPARE(result.oldParent, c.root);
        QCOMPARE(childNames(c.root), (QStringList{"Coins", "Lone"}));
        QVERIFY(staleReferences(data).isEmpty());
        // Pictures from the end of the coin list backwards.
        QCOMPARE(data.DeletePictureList, (QStringList{"earlier.jpg", "first-back.jpg", "set-front.jpg",
                                                      "set-receipt.jpg"}));
        // Of the three binned coins, only the Cents one lies outside the branch, so it is the only
        // one kept. In the list above, picture names are appended from the last coin backwards,
        // First's coin before My set's, and empty names are skipped.
        QCOMPARE(data.BinList.coins(), QList<tCoinInfo *>{centCoin});
        QVERIFY(data.CurrCoinList.isEmpty());
        QCOMPARE(data.ReportList.size(), 1);
        QCOMPARE(data.CoinList.size(), std::size_t(4));
        // The root's count falls by exactly the 2 removed coins.
        QCOMPARE(c.root->info.EntryCount, rootCount - 2);
        QCOMPARE(data.FavoriteList, QList<SeriesNode *>{c.cents});
        // Special series inside the branch are cleared, and DollarNode, which points at Cents, is
        // kept.
        QCOMPARE(data.QuarterNode, nullptr);
        QCOMPARE(data.ATBNode, nullptr);
        QCOMPARE(data.DollarNode, c.cents);
        QCOMPARE(data.UndoCoinList.size(), std::size_t(1));
        QCOMPARE(data.UndoCoinList.front()->OrgCoin, centCoin);
        QCOMPARE(data.UndoPriceList.size(), std::size_t(1));
        QCOMPARE(data.UndoPriceList.front()->Folder, c.cents);
        QVERIFY(data.DataModified);

        // Entries: with Yes each removed entry marks its own list; with No nothing is marked.
        QCOMPARE(int(data.PriceList.size()), dropEntries ? 3 : 5);
        // With Yes, the 5000002 and 41001 entries go, leaving 3 of 5. Each entry marks its own
        // list: 500 for 5000002 and 41 for 41001, while list 1 is never touched.
        QCOMPARE(result.entriesRemoved, dropEntries ? 2 : 0);
        QCOMPARE(data.PricesModified, dropEntries);
        QCOMPARE(data.PricesModifiedArray[500], dropEntries);
        QCOMPARE(data.PricesModifiedArray[41], dropEntries);
        QCOMPARE(data.PricesModifiedArray[1], false);
    }

    // Both children of Coins are deleted through the overload without a callback. Coins then has
    // no children and shows the leaf picture for Alternate false. Its EntryCount is 0, since it
    // never held a coin of its own.
    void deletedLastChildLeavesParentLeafPicture()
    {
        Collection c;
        c.data.Alternate = false;
        SeriesNode *coins = c.coins;
        for (SeriesNode *child : {c.proofs, c.cents}) {
            RemoveSeriesBranch(c.data, examineBranch(c.data, *child, BranchRemoval::Delete), BranchRemoval::Delete,
                               false);
        }
        QVERIFY(!coins->hasChildren());
        QCOMPARE(coins->imageIndex, SeriesPicture(SeriesPlace::Leaf, false, coins->info, false));
        QCOMPARE(coins->info.EntryCount, 0);
        QVERIFY(staleReferences(c.data).isEmpty());
    }

    // Emptying removes the branch's two coins but keeps every series, the favourite pointing at My
    // set and all five price entries. The undo record of the emptied coin goes as well.
    void emptyKeepsTheSeries()
    {
        Collection c;
        MainData &data = c.data;
        tCoinInfo *setCoin = c.coinOf(c.mySet);
        tCoinInfo *firstCoin = c.coinOf(c.first);
        data.CurrCoinList = {setCoin};
        PutCoinsInBin(data, {firstCoin});
        // A new-coin record of the emptied coin.
        auto record = std::make_unique<tUndoCoinInfo>();
        record->CoinInfo = firstCoin;
        record->OrgCoin = firstCoin;
        data.UndoCoinList.push_back(std::move(record));
        data.FavoriteList = {c.mySet};

        const SeriesBranch branch = examineBranch(data, *c.mySet, BranchRemoval::Empty);
        QVERIFY(!branch.hasPriceEntries); // an empty never asks about entries
        const BranchRemovalResult result = RemoveSeriesBranch(data, branch, BranchRemoval::Empty, false);
        QCOMPARE(result.coinsRemoved, 2);
        QCOMPARE(childNames(c.mySet), (QStringList{"First", "Moved in"}));
        QCOMPARE(c.mySet->info.EntryCount, 0);
        QCOMPARE(c.first->info.EntryCount, 0);
        QVERIFY(data.CurrCoinList.isEmpty());
        QVERIFY(data.BinList.isEmpty());
        QVERIFY(data.UndoCoinList.empty());
        QCOMPARE(data.FavoriteList, QList<SeriesNode *>{c.mySet});
        QCOMPARE(int(data.PriceList.size()), 5);
        QVERIFY(staleReferences(data).isEmpty());
    }

    // Draws lie in [0, 50,000,000) and are added to 5,000,000: 0 gives 5,000,000 and 49,999,999
    // gives 54,999,999. Draw 1 would give 5,000,001, which My set holds, so the next draw, 3,
    // gives 5,000,003.
    void newSeriesNumbers()
    {
        Collection c;
        QList<qint32> draws{0, 49999999, 1, 3};
        c.data.SeriesNumbers.setDraw([&draws](qint32 bound) {
            // QCOMPARE returns from the function it is in, so it is wrapped in a lambda returning
            // void inside this one, which returns qint32.
            [&] { QCOMPARE(bound, 50000000); }();
            return draws.takeFirst();
        });
        // The lowest and highest numbers; 5,000,001 is held by "My set", so a draw follows.
        QCOMPARE(NewSeriesNumber(c.data.Tree, c.data.SeriesNumbers), 5000000);
        QCOMPARE(NewSeriesNumber(c.data.Tree, c.data.SeriesNumbers), 54999999);
        QCOMPARE(NewSeriesNumber(c.data.Tree, c.data.SeriesNumbers), 5000003);
        QVERIFY(draws.isEmpty());

        // A draw that only ever meets numbers in use still ends, with a free number.
        c.data.SeriesNumbers.setDraw([](qint32) { return 1; });
        // Every draw is 1, which maps to the taken 5,000,001, yet a number still comes back, and
        // it is not used by any series.
        const qint32 free = NewSeriesNumber(c.data.Tree, c.data.SeriesNumbers);
        QVERIFY(free >= 5000000 && !c.data.Tree.findByCoinType(free));

        // The program's own draws stay in range.
        SeriesNumberGenerator generator;
        // The program's own generator is sampled 1000 times and must stay within [0,
        // kNewSeriesNumberRange).
        for (int i = 0; i < 1000; ++i) {
            const qint32 draw = generator.draw(kNewSeriesNumberRange);
            QVERIFY(draw >= 0 && draw < kNewSeriesNumberRange);
        }
    }

    // Each row pairs the Alternate flag and a shape with the expected picture. With the usual set,
    // shape 5 gets the same picture as shape 0. The tree shows the same picture whether or not the
    // series is selected.
    void newSeriesPictures_data()
    {
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("picture");
        QTest::newRow("user series") << false << 0 << 14;
        QTest::newRow("user bank notes, usual set") << false << 5 << 14;
        QTest::newRow("alternate set, bank notes") << true << 5 << 55;
        QTest::newRow("alternate set, coins") << true << 3 << 32;
    }

    void newSeriesPictures()
    {
        QFETCH(bool, alternate);
        QFETCH(int, shape);
        QFETCH(int, picture);
        Collection c;
        c.data.Alternate = alternate;
        SeriesProperties properties;
        properties.name = QStringLiteral("Mine");
        properties.shape = shape;
        SeriesNode *made = addNewSeries(c.data, *c.cents, true, properties);
        QCOMPARE(made->imageIndex, picture);
        QCOMPARE(made->selectedIndex, picture);
    }

    void newSeriesPlacement()
    {
        Collection c;
        SeriesProperties properties;
        properties.name = QStringLiteral("Inside");
        properties.faceValue = 6;
        properties.gradeScale = 2; // the scale shown is the one the series gets
        properties.measure1 = QStringLiteral("19.5");
        // Inside puts the new series after the target's existing children: row 2, after Proof sets
        // and Cents. Its number falls in the new-series range, from 5,000,000 to 54,999,999.
        SeriesNode *inside = addNewSeries(c.data, *c.coins, true, properties);
        QCOMPARE(inside->parent(), c.coins);
        QCOMPARE(inside->row(), 2);
        QVERIFY(inside->info.CoinType >= 5000000 && inside->info.CoinType <= 54999999);
        QCOMPARE(inside->info.GradeScale, quint8(2));
        QCOMPARE(inside->info.FaceValue, 6);
        QCOMPARE(inside->info.Measure1, 19.5f);
        QCOMPARE(inside->info.CoinSubShape, quint8(3));
        QVERIFY(c.data.DataModified);

        properties.name = QStringLiteral("Below");
        // Not inside places the series at the end of the target's parent, row 3, not straight
        // after Proof sets at row 1.
        SeriesNode *below = addNewSeries(c.data, *c.proofs, false, properties);
        QCOMPARE(below->parent(), c.coins);
        QCOMPARE(below->row(), 3);

        // The root always takes it inside.
        properties.name = QStringLiteral("Top");
        // The root takes the new series as a child even when not inside, so the tree keeps a
        // single top-level node.
        SeriesNode *top = addNewSeries(c.data, *c.root, false, properties);
        QCOMPARE(top->parent(), c.root);
        QCOMPARE(c.data.Tree.topLevelCount(), 1);
        // A leaf that got a child shows a branch's picture.
        SeriesNode *child = addNewSeries(c.data, *c.lone, true, properties);
        // Lone was a leaf; once it gains a child its picture is recomputed for its new place.
        QCOMPARE(c.lone->imageIndex, SeriesPicture(*c.lone, c.data.Alternate));
        QCOMPARE(child->parent(), c.lone);
    }

    // Proof sets gets a scale of its own, so the test can show when the branch's new scale
    // overwrites it.
    void editedPropertiesAndScale()
    {
        Collection c;
        c.proofs->info.GradeScale = 1;
        // A measure of 0 is read back as empty text.
        SeriesProperties properties = propertiesOf(*c.coins);
        QCOMPARE(properties.faceValue, 0);
        QCOMPARE(properties.measure1, QString()); // 0 shows as nothing
        properties.name = QStringLiteral("All coins");
        properties.shape = 3;
        properties.sidesIndex = 5;
        properties.faceValue = -1;
        // Text that is not a number is stored as 0.0, while the face value of -1 is kept as typed.
        properties.measure1 = QStringLiteral("abc");
        properties.measure2 = QStringLiteral("12.5");
        properties.gradeScale = 3;
        applySeriesProperties(c.data, *c.coins, properties);
        QCOMPARE(c.coins->text, QStringLiteral("All coins"));
        QCOMPARE(c.coins->info.CoinShape, quint8(3));
        // Sides index 5 is stored as sub-shape 8 and read back as 5 by propertiesOf below.
        QCOMPARE(c.coins->info.CoinSubShape, quint8(8));
        QCOMPARE(c.coins->info.FaceValue, -1);
        QCOMPARE(c.coins->info.Measure1, 0.0f);
        QCOMPARE(c.coins->info.Measure2, 12.5f);
        // The scale reaches every series of the branch, and no other.
        for (const SeriesNode *node : {c.coins, c.proofs, c.cents})
            QCOMPARE(node->info.GradeScale, quint8(3));
        // A new scale goes to the series and every series below it, and My set, outside the
        // branch, keeps 0.
        QCOMPARE(c.mySet->info.GradeScale, quint8(0));

        // The same scale again leaves a sub-series' own scale alone.
        c.proofs->info.GradeScale = 1;
        // The coins scale is already 3, so nothing changes and Proof sets keeps its own scale of
        // 1. The scale spreads only when it actually changes.
        applySeriesProperties(c.data, *c.coins, properties);
        QCOMPARE(c.proofs->info.GradeScale, quint8(1));

        // Editing shows the series as stored.
        const SeriesProperties shown = propertiesOf(*c.coins);
        QCOMPARE(shown.sidesIndex, 5);
        QCOMPARE(shown.faceValue, -1);
        QCOMPARE(shown.measure2, QStringLiteral("12.5"));
    }

    // Measures are rounded to one decimal, half to even: 12.25 gives 12.2 and 12.75 gives 12.8.
    // Values are capped at 500 with no lower bound. Text that is not a number, or empty text,
    // gives empty text.
    void measures_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half down to even") << "12.25" << "12.2";
        QTest::newRow("half up to even") << "12.75" << "12.8";
        QTest::newRow("capped at 500") << "600" << "500";
        QTest::newRow("whole number") << "19" << "19";
        QTest::newRow("no lower bound") << "-5" << "-5";
        QTest::newRow("not a number") << "abc" << "";
        QTest::newRow("empty") << "" << "";
    }

    void measures()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The point as the decimal separator and the comma as the group separator.
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
        QCOMPARE(normalizedMeasureText(typed), shown);
    }

    void measuresInTheUsersSeparator()
    {
        // With the comma as the decimal separator, both rounding and reading follow it.
        setNumberLocale({QStringLiteral(","), QStringLiteral(".")});
        QCOMPARE(normalizedMeasureText(QStringLiteral("12,75")), QStringLiteral("12,8"));
        QCOMPARE(readMeasure(QStringLiteral("3,5")), 3.5);
    }

    // For each shape the rows give the label of the first measure, the label of the second, and
    // which of the second measure and the sides box is shown.
    void measureLabels_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("secondMeasure");
        QTest::addColumn<bool>("sides");
        QTest::newRow("round") << 0 << "Diameter" << "" << false << false;
        QTest::newRow("square") << 1 << "Width" << "" << false << false;
        QTest::newRow("rectangle") << 2 << "Width" << "Height" << true << false;
        QTest::newRow("polygon") << 3 << "Diameter" << "Sides" << false << true;
        QTest::newRow("scallop") << 4 << "Diameter" << "Bumps" << false << true;
        QTest::newRow("paper money") << 5 << "Width" << "Height" << true << false;
    }

    void measureLabels()
    {
        QFETCH(int, shape);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, secondMeasure);
        QFETCH(bool, sides);
        const MeasureLabels labels = measureLabelsFor(shape);
        QCOMPARE(labels.first, first);
        QCOMPARE(labels.second, second);
        QCOMPARE(labels.secondMeasureShown, secondMeasure);
        QCOMPARE(labels.sidesShown, sides);
    }

    // Each row lists a series' entry years and the expected new order, where order[i] is the old
    // row put at row i. With {1990}, {} and {1980}, the series without prices goes first, then
    // 1980, then 1990, giving {1, 2, 0}. A year of 9999 is not counted, so a series whose only
    // year is 9999 sorts as having no prices.
    void sortByDate_data()
    {
        QTest::addColumn<QList<QList<int>>>("years"); // each sub-series' entry years
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("series without prices first")
            << QList<QList<int>>{{1990}, {}, {1980}} << QList<int>{1, 2, 0};
        QTest::newRow("equal years keep their order")
            << QList<QList<int>>{{1980}, {1970}, {1980}} << QList<int>{1, 0, 2};
        QTest::newRow("9999 is no year") << QList<QList<int>>{{9999, 1985}, {1984}} << QList<int>{1, 0};
        QTest::newRow("only 9999 counts as no prices") << QList<QList<int>>{{1900}, {9999}} << QList<int>{1, 0};
        QTest::newRow("already in order") << QList<QList<int>>{{1}, {2}, {3}} << QList<int>{0, 1, 2};
    }

    void sortByDate()
    {
        QFETCH(QList<QList<int>>, years);
        QFETCH(QList<int>, order);
        MainData data;
        SeriesNode *parent = data.Tree.addNode(nullptr, QStringLiteral("root"));
        for (int i = 0; i < years.size(); ++i) {
            SeriesNode *child = data.Tree.addNode(parent, QString::number(i));
            child->info.CoinType = 100 + i;
            for (int year : years.at(i)) {
                auto entry = std::make_unique<tPriceInfo>();
                entry->CoinType = 100 + i;
                entry->Year = year;
                data.PriceList.push_back(std::move(entry));
            }
        }
        // Entries are matched to children by CoinType, 100 plus the child's row.
        const std::vector<int> got = sortOrderByDate(*parent, data.PriceList);
        QCOMPARE(QList<int>(got.begin(), got.end()), order);
        // A row moves unless the expected order is the identity for that many children.
        const bool moved = order != QList<int>({0, 1, 2}).mid(0, order.size());
        QCOMPARE(changesOrder(got), moved);
        // The children must really be reordered, with each child's row() updated to its new place.
        QVERIFY(parent->reorderChildren(got));
        for (int row = 0; row < parent->childCount(); ++row) {
            QCOMPARE(parent->child(row)->text, QString::number(order.at(row)));
            QCOMPARE(parent->child(row)->row(), row);
        }
    }

    // 9999 and 10000 are not counted as years, so series 7 gets 1985, series 8, with only 10000,
    // gets 0, and series 9, with no entries, also gets 0.
    void earliestYearOfEachSeries()
    {
        std::vector<std::unique_ptr<tPriceInfo>> prices;
        for (const auto &[series, year] : {std::pair{7, 9999}, std::pair{7, 1985}, std::pair{8, 10000}}) {
            prices.push_back(std::make_unique<tPriceInfo>());
            prices.back()->CoinType = series;
            prices.back()->Year = year;
        }
        const QHash<qint32, qint32> years = earliestYears(prices, {7, 8, 9});
        QCOMPARE(years.value(7), 1985);
        QCOMPARE(years.value(8), 0);
        QCOMPARE(years.value(9), 0);
    }

    void sortByName()
    {
        MainData data;
        SeriesNode *parent = data.Tree.addNode(nullptr, QStringLiteral("root"));
        for (const char *name : {"dimes", "Cents", "Anniversary", "cents"})
            data.Tree.addNode(parent, QString::fromLatin1(name));
        // Compared without regard to case, "Cents" and "cents" are equal.
        QCollator collator{QLocale(QLocale::English)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // The two equal names keep their original order, 1 before 3, after Anniversary (2) and
        // before dimes (0).
        const std::vector<int> order = sortOrderByName(*parent, collator);
        // Equal names keep their order.
        QCOMPARE(QList<int>(order.begin(), order.end()), (QList<int>{2, 1, 3, 0}));
        // A permutation that repeats a row is refused, and the children keep their order.
        QVERIFY(!parent->reorderChildren({0, 0, 1, 2})); // a row twice is refused
        QCOMPARE(childNames(parent), (QStringList{"dimes", "Cents", "Anniversary", "cents"}));
    }
};

// These tests need no widgets, so no GUI application is made.
QTEST_GUILESS_MAIN(TestSeriesOperations)
#include "test_series_operations.moc"
