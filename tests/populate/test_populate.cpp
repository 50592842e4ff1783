// Populating a series without widgets: the varieties listed and ticked, the coins made with
// their fields, numbers and user-field values, and the entry counts that follow.
#include "catalogue/populate.h"
#include "catalogue/user_fields.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "foundation/clock.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Every entry, coin and the cents series share this coin type.
constexpr qint32 kCents = 1001;

// One price entry, with its text fields as UTF-8 C strings.
struct Entry {
    qint32 year;
    const char *mint;
    const char *variety;
    const char *gm;
};

// Entire Collection > United States > Lincoln cents, with the given entries in order.
struct Fixture {
    MainData data;
    SeriesNode *root = nullptr;
    SeriesNode *country = nullptr;
    SeriesNode *cents = nullptr;

    // The entries go into CurrPriceList as plain pointers and into PriceList as owners, in the
    // order given. The pointer taken before the move still points at the same entry afterwards.
    explicit Fixture(std::initializer_list<Entry> entries = {})
    {
        root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        country = data.Tree.addNode(root, QStringLiteral("United States"));
        cents = data.Tree.addNode(country, QStringLiteral("Lincoln cents"));
        cents->info.CoinType = kCents;
        for (const Entry &e : entries) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = kCents;
            entry->Year = e.year;
            entry->Mint = QString::fromUtf8(e.mint);
            entry->Variety = QString::fromUtf8(e.variety);
            entry->GM = QString::fromUtf8(e.gm);
            data.CurrPriceList.append(entry.get());
            data.PriceList.push_back(std::move(entry));
        }
    }
    // The coin is counted as held (Have 1) and takes the next number after MaxInventory. It is
    // added to the series' entry count. It goes into CurrCoinList only when visible, but CoinList
    // always owns it.
    tCoinInfo *addCoin(qint32 year, const QString &mint, const QString &variety, bool visible)
    {
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = kCents;
        coin->Folder = cents;
        coin->Year = year;
        coin->Mint = mint;
        coin->Variety = variety;
        coin->Have = 1;
        coin->Inventory = ++data.MaxInventory;
        addToEntryCount(cents, 1);
        if (visible)
            data.CurrCoinList.append(coin.get());
        data.CoinList.push_back(std::move(coin));
        return data.CoinList.back().get();
    }
};

// " [held]" marks an item that is offered unticked.
QStringList captions(const QList<PopulateItem> &items)
{
    QStringList out;
    for (const PopulateItem &item : items)
        out.append(item.caption + (item.ticked ? QString() : QStringLiteral(" [held]")));
    return out;
}

} // namespace

class TestPopulate : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The fixed date becomes the Purchased day of the coins made. The short date format
        // decides how packed varieties are shown.
        Clock::setNowForTests(QDateTime(QDate(2024, 1, 1), QTime(10, 0)));
        setShortDateFormat(QStringLiteral("M/d/yyyy"));
    }
    // The date format is put back so that later tests get the default.
    void cleanup() { setShortDateFormat(QString()); }

    void listing()
    {
        // The 1999-P entries in BN and RD collapse into one item, and the first of them is the one
        // kept, as the GM check shows.
        Fixture modifiers{{1999, "P", "", "BN"}, {1999, "P", "", "RD"}, {1999, "D", "", ""}, {2000, "P", "", ""}};
        const QList<PopulateItem> items = populateItems(modifiers.data.CurrPriceList, {});
        QCOMPARE(captions(items), (QStringList{"1999-P", "1999-D", "2000-P"}));
        QCOMPARE(items.first().entry->GM, QStringLiteral("BN"));

        // Only the entry listed just before counts: a 1999 P after a 1999 D is listed again.
        Fixture apart{{1999, "P", "", ""}, {1999, "D", "", ""}, {1999, " p ", "", ""}};
        // Only the entry just before is compared. " p " follows the 1999-D, so it is listed again
        // and gives three items.
        QCOMPARE(populateItems(apart.data.CurrPriceList, {}).size(), 3);

        // Blanks around and the case of a to z make no difference; other letters do.
        Fixture cased{{1999, "P", "Doubled Die", ""}, {1999, "p ", " doubled die", ""}, {1999, "P", "DOUBLED DİE", ""}};
        // The first two match once trimmed and cased. The third has a dotted capital I, which does
        // not fold to I, so it stays apart: 2 items.
        QCOMPARE(populateItems(cased.data.CurrPriceList, {}).size(), 2);

        Fixture none;
        QVERIFY(populateItems(none.data.CurrPriceList, {}).isEmpty());
    }

    void ticks()
    {
        Fixture fixture{{1999, "P ", "Doubled Die", ""}, {1999, "D", "", ""}, {2000, "", "", ""}};
        fixture.addCoin(1999, QStringLiteral("p"), QStringLiteral(" doubled die "), true);
        // A coin the view boxes hide does not count.
        fixture.addCoin(1999, QStringLiteral("D"), QString(), false);
        const QList<PopulateItem> items = populateItems(fixture.data.CurrPriceList, fixture.data.CurrCoinList);
        // The visible coin "p" / " doubled die " matches the first entry, so that entry is held.
        // The hidden 1999-D coin leaves its entry ticked. An empty mint shows the year alone.
        QCOMPARE(captions(items), (QStringList{"1999-P  (Doubled Die) [held]", "1999-D", "2000"}));

        // Ticked anyway, the held variety gets a second coin.
        const QList<tCoinInfo *> made = populateSeries(fixture.data, *fixture.cents, {items.first().entry}, 3, false);
        QCOMPARE(made.size(), 1);
        int same = 0;
        for (const auto &coin : fixture.data.CoinList)
            same += coin->Year == 1999 && populateKey(coin->Variety) == QStringLiteral("DOUBLED DIE");
        QCOMPARE(same, 2);
    }

    void packedVarietyShownAndStoredUnpacked()
    {
        Fixture fixture{{2009, "", "\\d/40000", ""}};
        QList<PopulateItem> items = populateItems(fixture.data.CurrPriceList, fixture.data.CurrCoinList);
        // The packed variety holds a day number, which the caption shows in the M/d/yyyy format
        // set in init.
        QCOMPARE(captions(items), QStringList{"2009 (7/6/2009)"});

        const QList<tCoinInfo *> made = populateSeries(fixture.data, *fixture.cents, {items.first().entry}, 0, false);
        // The coin stores the unpacked date text, not the packed form.
        QCOMPARE(made.first()->Variety, QStringLiteral("7/6/2009"));
        // The coin made is found again: the variety is no longer offered.
        items = populateItems(fixture.data.CurrPriceList, fixture.data.CurrCoinList);
        // The comparison uses the unpacked text, so the new coin matches the entry and the entry
        // is now held.
        QCOMPARE(captions(items), QStringList{"2009 (7/6/2009) [held]"});
    }

    void coinFields()
    {
        Fixture fixture{{1921, "D", "Wide AM", "BN"}};
        fixture.addCoin(1900, QString(), QString(), true);
        fixture.data.CoinList.front()->Inventory = 4;
        // The new number follows MaxInventory (10), not the highest number held (4), so the coin
        // gets 11.
        fixture.data.MaxInventory = 10;
        // The flag is cleared so that the check below shows populateSeries sets it.
        fixture.data.DataModified = false;
        const QList<tCoinInfo *> made =
            populateSeries(fixture.data, *fixture.cents, {fixture.data.CurrPriceList.first()}, 15, false);
        QCOMPARE(made.size(), 1);
        const tCoinInfo &coin = *made.first();
        QCOMPARE(coin.CoinType, kCents);
        QCOMPARE(coin.Folder, fixture.cents);
        QCOMPARE(coin.Year, 1921);
        QCOMPARE(coin.Mint, QStringLiteral("D"));
        QCOMPARE(coin.Variety, QStringLiteral("Wide AM"));
        QCOMPARE(coin.GM, QStringLiteral("BN"));
        QCOMPARE(coin.Grade, 15);
        // Unlike addCoin's coins, a populated coin has Have, Need, Sell and Sold all at zero.
        QCOMPARE(coin.Have + coin.Need + coin.Sell + coin.Sold, 0);
        // The day number of the clock date fixed in init.
        QCOMPARE(coin.Purchased, dayNumberFromDate(QDate(2024, 1, 1)));
        QCOMPARE(coin.PurchasePrice, Currency());
        QCOMPARE(coin.Inventory, 11);
        QVERIFY(coin.Gradedby.isEmpty() && coin.Stored.isEmpty() && coin.Notes.isEmpty() && coin.Comment.isEmpty());
        QVERIFY(!coin.BuyLock && !coin.SellLock && !coin.MintError && !coin.User1);
        // The coin is appended to both the visible list and the owning list, and no undo record is
        // made.
        QCOMPARE(fixture.data.CurrCoinList.last(), made.first());
        QCOMPARE(fixture.data.CoinList.back().get(), made.first());
        QVERIFY(fixture.data.DataModified);
        QVERIFY(fixture.data.UndoCoinList.empty());
    }

    void userFieldDefaults_data()
    {
        QTest::addColumn<QList<qint32>>("types");
        // The expected UDFstring holds one value per field, in field order, joined by commas.
        QTest::addColumn<QString>("values");
        using namespace UserFieldType;
        QTest::newRow("text box, empty space, check box") << QList<qint32>{TextBox, EmptySpace, CheckBox} << ",,F";
        // A pick list gives -1, a dollar amount $0.00, a number 0, and a phone an empty value.
        QTest::newRow("pick list, dollar, date, number, phone")
            << QList<qint32>{PickList, DollarAmount, Date, Number, Phone} << "-1,$0.00,45292,0,";
        // A lone text box is written as two quote marks, not left empty as it is among other
        // fields.
        QTest::newRow("one text box") << QList<qint32>{TextBox} << "\"\"";
        QTest::newRow("no fields") << QList<qint32>{} << "";
        QTest::newRow("the remaining types")
            << QList<qint32>{HistoryDropDown, TextAndPickList, Attachment, CoinFacts} << ",,,";
    }
    void userFieldDefaults()
    {
        QFETCH(QList<qint32>, types);
        QFETCH(QString, values);
        Fixture fixture{{1999, "P", "", ""}};
        for (qint32 type : types) {
            auto field = std::make_unique<tUDFfield>();
            field->FieldType = type;
            fixture.data.UDFlist.push_back(std::move(field));
        }
        const QList<tCoinInfo *> made =
            populateSeries(fixture.data, *fixture.cents, {fixture.data.CurrPriceList.first()}, 0, false);
        QCOMPARE(made.first()->UDFstring, values);
    }

    void numbersFollowMaxInventory()
    {
        Fixture fixture{{1999, "P", "", ""}, {1999, "D", "", ""}, {2000, "P", "", ""}};
        // addCoin gives this coin number 1. MaxInventory is then set to 10, and new numbers count
        // on from there.
        fixture.addCoin(1990, QString(), QString(), true);
        fixture.data.MaxInventory = 10;
        const QList<tCoinInfo *> made = populateSeries(fixture.data, *fixture.cents, fixture.data.CurrPriceList, 0, false);
        QList<qint32> numbers;
        for (const tCoinInfo *coin : made)
            numbers.append(coin->Inventory);
        // The numbers follow the entry order, and MaxInventory ends at the last number given.
        QCOMPARE(numbers, (QList<qint32>{11, 12, 13}));
        QCOMPARE(fixture.data.MaxInventory, 13);
    }

    void entryCountsRiseToTheRoot()
    {
        Fixture fixture;
        for (int year = 1990; year < 2010; ++year) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = kCents;
            entry->Year = year;
            fixture.data.CurrPriceList.append(entry.get());
            fixture.data.PriceList.push_back(std::move(entry));
        }
        // The one held coin makes the count 1 before populating. The 20 coins made raise it to 21
        // at each level up to the root.
        fixture.addCoin(1980, QString(), QString(), true);
        const QList<tCoinInfo *> made = populateSeries(fixture.data, *fixture.cents, fixture.data.CurrPriceList, 0, false);
        QCOMPARE(made.size(), 20);
        for (SeriesNode *node : {fixture.cents, fixture.country, fixture.root})
            QCOMPARE(node->info.EntryCount, 21);
    }

    void nothingChosenMakesNothing()
    {
        Fixture fixture{{1999, "P", "", ""}};
        // An empty choice makes no coins, leaves the modified flag clear and adds nothing to the
        // count.
        QVERIFY(populateSeries(fixture.data, *fixture.cents, {}, 0, false).isEmpty());
        QVERIFY(fixture.data.CoinList.empty());
        QVERIFY(!fixture.data.DataModified);
        QCOMPARE(fixture.cents->info.EntryCount, 0);
    }

    // The numbers given in one pass are those of AssignInventory called once per coin, each coin
    // joining CoinList before the next call: held numbers with gaps, undo records holding
    // numbers, reuse on and off, and a collection near the last number.
    void numbersMatchOneAtATime_data()
    {
        QTest::addColumn<bool>("reuse");
        QTest::addColumn<qint32>("maxInventory");
        QTest::addColumn<int>("coins");
        // spread bounds the held numbers, so they can lie above MaxInventory, as in the last row.
        QTest::addColumn<qint32>("spread"); // held numbers lie in 1 to spread
        QTest::addColumn<int>("count");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("reuse off") << false << 40 << 30 << 40 << 25 << 1u;
        QTest::newRow("reuse on, gaps") << true << 40 << 30 << 40 << 25 << 2u;
        QTest::newRow("reuse on, gaps past the block") << true << 480 << 300 << 480 << 600 << 3u;
        QTest::newRow("reuse on, empty collection") << true << 17 << 0 << 17 << 12 << 4u;
        QTest::newRow("reuse off, empty collection") << false << 17 << 0 << 17 << 12 << 5u;
        // Starting five short of kLastItemNumber with 20 to give, numbering runs past the last
        // number. The batch must then behave as the single calls do.
        QTest::newRow("reuse off, reaching the last number") << false << kLastItemNumber - 5 << 50 << 200 << 20 << 6u;
        QTest::newRow("reuse on, numbers above MaxInventory") << true << 3 << 40 << 120 << 30 << 7u;
    }
    void numbersMatchOneAtATime()
    {
        QFETCH(bool, reuse);
        QFETCH(qint32, maxInventory);
        QFETCH(int, coins);
        QFETCH(qint32, spread);
        QFETCH(int, count);
        QFETCH(quint32, seed);
        // The same seed gives batch and single identical coins and undo records. About one coin in
        // ten has no number (0); the rest lie in 1 to spread.
        const auto build = [&](MainData &data) {
            QRandomGenerator random(seed);
            for (int i = 0; i < coins; ++i) {
                auto coin = std::make_unique<tCoinInfo>();
                coin->Inventory = random.bounded(10) == 0 ? 0 : qint32(random.bounded(1, spread + 1));
                data.CoinList.push_back(std::move(coin));
            }
            // Five undo records each own a coin whose number is held.
            for (int i = 0; i < 5; ++i) {
                auto record = std::make_unique<tUndoCoinInfo>();
                record->ownedCoin = std::make_unique<tCoinInfo>();
                record->ownedCoin->Inventory = qint32(random.bounded(1, spread + 1));
                record->CoinInfo = record->ownedCoin.get();
                data.UndoCoinList.push_back(std::move(record));
            }
            data.MaxInventory = maxInventory;
        };
        MainData batch;
        build(batch);
        MainData single;
        build(single);

        const QList<qint32> numbers = assignInventoryNumbers(batch, count, reuse);
        QList<qint32> expected;
        // The reference gives numbers one at a time. Each coin joins CoinList before the next
        // call, so the next call sees that number as taken.
        for (int i = 0; i < count; ++i) {
            auto coin = std::make_unique<tCoinInfo>();
            coin->Inventory = single.AssignInventory(reuse);
            expected.append(coin->Inventory);
            single.CoinList.push_back(std::move(coin));
        }
        QCOMPARE(numbers, expected);
        // MaxInventory must end the same as after the single calls.
        QCOMPARE(batch.MaxInventory, single.MaxInventory);
    }
};

QTEST_GUILESS_MAIN(TestPopulate)
#include "test_populate.moc"
