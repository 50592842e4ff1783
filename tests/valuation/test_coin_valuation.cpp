// Coin valuation: finding a coin's price entry, what the entry's amount or code is worth, the
// split estimate, and the index that keeps the lookup in step with PriceList.
#include "catalogue/coin_valuation.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "synthetic_collection.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Coin type shared by the test series and by every entry made without an explicit type, so coins
// and entries agree on it unless a row changes it.
constexpr qint32 kSeries = 3100;

// One price entry. `values` lists "grade:amount" pairs; an amount is money or a code word
// (face, proof, melt, rare, none, extinct, n/a, s0 to s100 for the splits). Unlisted grades
// are "-------", as in a new entry. The variety is given as shown and stored packed.
struct EntrySpec {
    QString values{};
    QString mint{};
    QString variety{};
    QString gm{};
    // Index of the metal whose spot price is used: rows show 1 takes the first spot price (silver)
    // and 4 the fourth (platinum), while 7 has none and values at 0.
    quint8 metal = 0;
    // Content multiplied by the metal's spot price for a melt entry, e.g. 0.9675 at 1200 gives
    // 1161.
    float content = 0;
    // Same default year as CoinSpec, so an entry and a coin built from default specs match on
    // year.
    qint32 year = 1909;
};

// One coin to value; its mint, variety, modifier and year are matched against the entries' fields.
struct CoinSpec {
    // Grade -1 leaves the coin ungraded, and such a coin is valued at 0 even when its entry has a
    // price.
    qint32 grade = -1;
    QString mint{};
    QString variety{};
    QString gm{};
    qint32 year = 1909;
    // Rows show a buy lock returns the purchase price and a sell lock the sell price, whatever the
    // entry says; with both set, the purchase price wins.
    bool buyLock = false;
    bool sellLock = false;
    // Prices are written as text and turned into Currency by money(), like the entry amounts.
    QString purchase = "0";
    QString sell = "0";
};

using Entries = QList<EntrySpec>;
using Change = std::function<void(MainData &)>;

Currency money(const QString &text)
{
    return Currency::fromDouble(text.toDouble());
}

// Money to the ten-thousandth, so a failure shows both amounts in full.
QString fourPlaces(Currency amount)
{
    // Working on the magnitude keeps the remainder non-negative, so the sign is printed once in
    // front and the fraction is zero-padded to four digits; with raw 5500 and a scale of ten
    // thousand this prints "0.5500".
    const qint64 magnitude = amount.raw < 0 ? -amount.raw : amount.raw;
    return QStringLiteral("%1%2.%3")
        .arg(amount.raw < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / Currency::kScale)
        .arg(magnitude % Currency::kScale, 4, 10, QLatin1Char('0'));
}

// Code words become negative whole amounts: face to n/a map to -1 through -6 and -18, and sN maps
// to -7 - N/10, so s0 is -7, s30 is -10 and s100 is -17. Any other word is parsed as money, which
// is how "-19" and "-2.5" reach an entry as plain negative amounts.
Currency amountOf(const QString &word)
{
    static const QHash<QString, int> codes{{"face", 1}, {"proof", 2},   {"melt", 3}, {"rare", 4},
                                           {"none", 5}, {"extinct", 6}, {"n/a", 18}};
    if (codes.contains(word))
        return Currency::fromUnits(-codes.value(word));
    if (word.startsWith(QLatin1Char('s')))
        return Currency::fromUnits(-7 - word.mid(1).toInt() / 10);
    return money(word);
}

// Every grade starts at the amount that amountOf gives "none", and only grades named in the text
// are overwritten. Each space-separated pair is split at its first colon into grade and amount;
// the grade must stay below kGradeCount.
std::array<Currency, kGradeCount> gradeValues(const QString &values)
{
    std::array<Currency, kGradeCount> out;
    out.fill(Currency::fromUnits(-5));
    for (const QString &pair : values.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int colon = pair.indexOf(QLatin1Char(':'));
        out[static_cast<std::size_t>(pair.left(colon).toInt())] = amountOf(pair.mid(colon + 1));
    }
    return out;
}

// Builds an owned entry as the program would store it, with the variety packed; coinType defaults
// to the test series, while the synthetic-collection test passes each coin's own type.
std::unique_ptr<tPriceInfo> makeEntry(const EntrySpec &wanted, qint32 coinType = kSeries)
{
    auto entry = std::make_unique<tPriceInfo>();
    entry->CoinType = coinType;
    entry->Year = wanted.year;
    entry->Mint = wanted.mint;
    entry->Variety = PackVariety(wanted.variety);
    entry->GM = wanted.gm;
    entry->Metal = wanted.metal;
    entry->Content = wanted.content;
    entry->Value = gradeValues(wanted.values);
    return entry;
}

// Takes the coin type and folder from the series, so the coin is matched against entries of that
// series' type.
tCoinInfo makeCoin(const CoinSpec &wanted, SeriesNode *series)
{
    tCoinInfo coin;
    coin.CoinType = series->info.CoinType;
    coin.Folder = series;
    coin.Year = wanted.year;
    coin.Mint = wanted.mint;
    coin.Variety = wanted.variety;
    coin.GM = wanted.gm;
    coin.Grade = wanted.grade;
    coin.BuyLock = wanted.buyLock;
    coin.SellLock = wanted.sellLock;
    coin.PurchasePrice = money(wanted.purchase);
    coin.SellPrice = money(wanted.sell);
    return coin;
}

// Adds a root series of the shared coin type; faceCode is the series' face value code, which
// decides what a "face" amount is worth (code 1 half a cent, code 19 one hundred dollars, code 0
// or 20 nothing).
SeriesNode *addSeries(MainData &data, qint32 faceCode)
{
    SeriesNode *series = data.Tree.addNode(nullptr, QStringLiteral("Lincoln Cent"));
    series->info.CoinType = kSeries;
    series->info.FaceValue = faceCode;
    return series;
}

// Position is found by pointer identity, so a test can name the expected entry by its place in
// PriceList; nullptr or a pointer not in the list gives -1.
int positionOf(const MainData &data, const tPriceInfo *entry)
{
    for (std::size_t i = 0; i < data.PriceList.size(); ++i) {
        if (data.PriceList[i].get() == entry)
            return static_cast<int>(i);
    }
    return -1;
}

// The lookup as the rule states it, by walking the whole list.
const tPriceInfo *walkPriceList(const MainData &data, const tCoinInfo &coin, bool withModifier)
{
    for (const auto &entry : data.PriceList) {
        if (entry->CoinType == coin.CoinType && entry->Year == coin.Year
            && entry->Mint.compare(coin.Mint, Qt::CaseInsensitive) == 0
            && UnpackVariety(entry->Variety).compare(coin.Variety, Qt::CaseInsensitive) == 0
            && (!withModifier || entry->GM.compare(coin.GM, Qt::CaseInsensitive) == 0))
            return entry.get();
    }
    return nullptr;
}

} // namespace

// Registering these types lets QTest data columns hold them.
Q_DECLARE_METATYPE(EntrySpec)
Q_DECLARE_METATYPE(CoinSpec)
Q_DECLARE_METATYPE(Change)

class TestCoinValuation : public QObject
{
    Q_OBJECT

private slots:
    // Date varieties are written and compared in this short format, so "7/4/1976" matches a packed
    // date while "07/04/1976" does not.
    void initTestCase() { setShortDateFormat(QStringLiteral("M/d/yyyy")); }

    // Each row builds a fresh price list, values one coin, and checks both the four-place result
    // and which entry was found; dumbGet selects the plain lookup that ignores the modifier.
    void coinValue_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<CoinSpec>("coin");
        QTest::addColumn<int>("faceCode");
        QTest::addColumn<QString>("spots"); // silver, gold, palladium, platinum
        QTest::addColumn<bool>("dumbGet");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("entry"); // position in PriceList, -1 for none

        // All four spot prices at zero, so no row is valued by melt unless it says so.
        const QString noSpots = "0 0 0 0";

        // Split estimates.
        QTest::newRow("split 30% between G-4 and F-12")
            << Entries{{.values = "0:10 1:s30 2:20"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "13.0000" << 0;
        // A split grade lies its percent of the way from the priced grade below to the one above:
        // 10 and 20 at 30% gives 13. In a run each split refers to its neighbours, so two 50%
        // splits between 10 and 40 solve to 20 and 30.
        QTest::newRow("two splits of 50%, the lower")
            << Entries{{.values = "0:10 1:s50 2:s50 3:40"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "20.0000" << 0;
        QTest::newRow("two splits of 50%, the upper")
            << Entries{{.values = "0:10 1:s50 2:s50 3:40"}} << CoinSpec{.grade = 2} << 0 << noSpots << false << "30.0000" << 0;
        // With 0% then 100% the lower split equals 10 and the upper equals 40, so the run has one
        // solution.
        QTest::newRow("split 0% below split 100%, the lower")
            << Entries{{.values = "0:10 1:s0 2:s100 3:40"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "10.0000" << 0;
        QTest::newRow("split 0% below split 100%, the upper")
            << Entries{{.values = "0:10 1:s0 2:s100 3:40"}} << CoinSpec{.grade = 2} << 0 << noSpots << false << "40.0000" << 0;
        // With 100% then 0% the lower must equal the upper and the upper the lower, which any
        // common value satisfies; no single answer exists and both grades value at 0.
        QTest::newRow("split 100% below split 0% has no solution, the lower")
            << Entries{{.values = "0:10 1:s100 2:s0 3:40"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "0.0000" << 0;
        QTest::newRow("split 100% below split 0% has no solution, the upper")
            << Entries{{.values = "0:10 1:s100 2:s0 3:40"}} << CoinSpec{.grade = 2} << 0 << noSpots << false << "0.0000" << 0;
        QTest::newRow("split 100% and split 0% with a split between: no solution")
            << Entries{{.values = "0:10 1:s100 2:s50 3:s0 4:40"}} << CoinSpec{.grade = 2} << 0 << noSpots << false << "0.0000" << 0;
        // At 50% the result is halfway between the series' face amount and 1.05.
        QTest::newRow("face value as lower bracket")
            << Entries{{.values = "0:face 1:s50 2:1.05"}} << CoinSpec{.grade = 1} << 5 << noSpots << false << "0.5500" << 0;
        // Face code 0 makes the face amount zero, so 50% of the way to 1.05 gives 0.525.
        QTest::newRow("face value bracket in a series without one")
            << Entries{{.values = "0:face 1:s50 2:1.05"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "0.5250" << 0;
        // A split needs a priced grade on each side; a rare code above leaves it unsolved and
        // worth 0.
        QTest::newRow("split without a priced grade above")
            << Entries{{.values = "0:10 1:s50 2:rare"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "0.0000" << 0;
        QTest::newRow("split with only codes other than face value below")
            << Entries{{.values = "0:rare 1:proof 2:s50 3:20"}} << CoinSpec{.grade = 2} << 0 << noSpots << false << "0.0000" << 0;
        // The run crosses from the last circulation grade into the proof grades: 100 and 300 at
        // 50% gives 200.
        QTest::newRow("split MS-70 between MS-69 and the first proof grade")
            << Entries{{.values = "21:100 22:s50 23:300"}} << CoinSpec{.grade = 22} << 0 << noSpots << false << "200.0000" << 0;
        // 100 plus 20% of the 100 gap to 200 gives 120.
        QTest::newRow("split PF-60 between the last circulation grade and PF-61")
            << Entries{{.values = "22:100 23:s20 24:200"}} << CoinSpec{.grade = 23} << 0 << noSpots << false << "120.0000" << 0;
        // Three 50% splits between 100 and 500 solve evenly to 200, 300 and 400; grade 22 is the
        // middle one.
        QTest::newRow("run of splits across MS-70 and PF-60")
            << Entries{{.values = "20:100 21:s50 22:s50 23:s50 24:500"}} << CoinSpec{.grade = 22} << 0 << noSpots << false << "300.0000" << 0;
        // Solved exactly the lower grade would be 1.00003; it follows the upper one rounded first.
        QTest::newRow("each solved grade rounded before the next")
            << Entries{{.values = "0:1.0000 1:s60 2:s30 3:1.0001"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "1.0001" << 0;
        // 1.0002 plus half of 0.0001 is 1.00025, exactly halfway, which rounds to the even 1.0002.
        QTest::newRow("half a ten-thousandth rounds down to even")
            << Entries{{.values = "0:1.0002 1:s50 2:1.0003"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "1.0002" << 0;
        // 1.0001 plus half of 0.0001 is 1.00015, which rounds to the even 1.0002.
        QTest::newRow("half a ten-thousandth rounds up to even")
            << Entries{{.values = "0:1.0001 1:s50 2:1.0002"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "1.0002" << 0;
        // With the rare grade left out, grades 1 and 3 form one run of 50% splits between 10 and
        // 40, solving to 20 and 30.
        QTest::newRow("rare grade in a run left out, the split below it")
            << Entries{{.values = "0:10 1:s50 2:rare 3:s50 4:40"}} << CoinSpec{.grade = 1} << 0 << noSpots << false << "20.0000" << 0;
        QTest::newRow("rare grade in a run left out, the split above it")
            << Entries{{.values = "0:10 1:s50 2:rare 3:s50 4:40"}} << CoinSpec{.grade = 3} << 0 << noSpots << false << "30.0000" << 0;
        QTest::newRow("rare grade in a run is worth nothing itself")
            << Entries{{.values = "0:10 1:s50 2:rare 3:s50 4:40"}} << CoinSpec{.grade = 2} << 0 << noSpots << false << "0.0000" << 0;

        // Melt.
        QTest::newRow("melt: gold, 0.9675 oz at 1200.00")
            << Entries{{.values = "5:melt", .metal = 2, .content = 0.9675f}} << CoinSpec{.grade = 5} << 0 << "0 1200 0 0" << false << "1161.0000" << 0;
        // The stored float is 0.50019997...; its binary value would give 1000.3999.
        QTest::newRow("melt: a 32-bit content counts as typed")
            << Entries{{.values = "5:melt", .metal = 2, .content = 0.5002f}} << CoinSpec{.grade = 5} << 0 << "0 2000 0 0" << false << "1000.4000" << 0;
        // 0.7734 ounces at the silver spot of 20 gives 15.4680.
        QTest::newRow("melt: silver takes the first spot price")
            << Entries{{.values = "5:melt", .metal = 1, .content = 0.7734f}} << CoinSpec{.grade = 5} << 0 << "20 1200 500 900" << false << "15.4680" << 0;
        // One ounce at the fourth spot price of 900 gives 900.
        QTest::newRow("melt: platinum takes the fourth spot price")
            << Entries{{.values = "5:melt", .metal = 4, .content = 1.0f}} << CoinSpec{.grade = 5} << 0 << "20 1200 500 900" << false << "900.0000" << 0;
        // Metal 7 has no spot price of the four, so the melt value is 0.
        QTest::newRow("melt: metal 7 has no spot price")
            << Entries{{.values = "5:melt", .metal = 7, .content = 0.9675f}} << CoinSpec{.grade = 5} << 0 << "20 1200 500 900" << false << "0.0000" << 0;
        QTest::newRow("melt: no content")
            << Entries{{.values = "5:melt", .metal = 2, .content = 0.0f}} << CoinSpec{.grade = 5} << 0 << "20 1200 500 900" << false << "0.0000" << 0;
        QTest::newRow("melt: no spot price")
            << Entries{{.values = "5:melt", .metal = 2, .content = 0.9675f}} << CoinSpec{.grade = 5} << 0 << noSpots << false << "0.0000" << 0;

        // Prices, face values and codes worth nothing.
        QTest::newRow("price")
            << Entries{{.values = "4:12.3456"}} << CoinSpec{.grade = 4} << 0 << noSpots << false << "12.3456" << 0;
        // Rows from here check a single listed grade, where a price is returned as is, "face"
        // becomes the series' face amount, and every other code is worth 0.
        QTest::newRow("face value code 1, half a cent")
            << Entries{{.values = "4:face"}} << CoinSpec{.grade = 4} << 1 << noSpots << false << "0.0050" << 0;
        QTest::newRow("face value code 19, one hundred dollars")
            << Entries{{.values = "4:face"}} << CoinSpec{.grade = 4} << 19 << noSpots << false << "100.0000" << 0;
        QTest::newRow("face value code 0")
            << Entries{{.values = "4:face"}} << CoinSpec{.grade = 4} << 0 << noSpots << false << "0.0000" << 0;
        QTest::newRow("face value code 20 is outside the table")
            << Entries{{.values = "4:face"}} << CoinSpec{.grade = 4} << 20 << noSpots << false << "0.0000" << 0;
        QTest::newRow("proof only")
            << Entries{{.values = "4:proof"}} << CoinSpec{.grade = 4} << 5 << noSpots << false << "0.0000" << 0;
        QTest::newRow("not priced")
            << Entries{{.values = "4:none"}} << CoinSpec{.grade = 4} << 5 << noSpots << false << "0.0000" << 0;
        QTest::newRow("n/a")
            << Entries{{.values = "4:n/a"}} << CoinSpec{.grade = 4} << 5 << noSpots << false << "0.0000" << 0;
        // "-19" is parsed as money and falls outside the codes -1 to -18, so it is worth nothing.
        QTest::newRow("code -19 is outside the table")
            << Entries{{.values = "4:-19"}} << CoinSpec{.grade = 4} << 5 << noSpots << false << "0.0000" << 0;
        // A negative amount that is not a whole code also values at 0.
        QTest::newRow("negative amount between two codes")
            << Entries{{.values = "4:-2.5"}} << CoinSpec{.grade = 4} << 5 << noSpots << false << "0.0000" << 0;
        QTest::newRow("coin without grade")
            << Entries{{.values = "0:10"}} << CoinSpec{.grade = -1} << 0 << noSpots << false << "0.0000" << 0;

        // Locks.
        QTest::newRow("buy lock with an entry")
            << Entries{{.values = "0:10"}} << CoinSpec{.grade = 0, .buyLock = true, .purchase = "7.50", .sell = "9.25"}
            << 0 << noSpots << false << "7.5000" << 0;
        // The sell lock returns the coin's sell price, not the entry's 10.
        QTest::newRow("sell lock with an entry")
            << Entries{{.values = "0:10"}} << CoinSpec{.grade = 0, .sellLock = true, .purchase = "7.50", .sell = "9.25"}
            << 0 << noSpots << false << "9.2500" << 0;
        QTest::newRow("both locks: the purchase price")
            << Entries{{.values = "0:10"}} << CoinSpec{.grade = 0, .buyLock = true, .sellLock = true, .purchase = "7.50", .sell = "9.25"}
            << 0 << noSpots << false << "7.5000" << 0;
        // Year 1910 has no entry, yet the locked purchase price is still returned with no entry
        // found.
        QTest::newRow("buy lock without an entry")
            << Entries{{.values = "0:10"}} << CoinSpec{.grade = 0, .year = 1910, .buyLock = true, .purchase = "7.50"}
            << 0 << noSpots << false << "7.5000" << -1;
        QTest::newRow("sell lock without an entry")
            << Entries{{.values = "0:10"}} << CoinSpec{.grade = 0, .year = 1910, .sellLock = true, .sell = "9.25"}
            << 0 << noSpots << false << "9.2500" << -1;
        // A lock is honoured before any split estimate is made; unlocked, this grade would be 13.
        QTest::newRow("sell lock on a split grade keeps the price")
            << Entries{{.values = "0:10 1:s30 2:20"}} << CoinSpec{.grade = 1, .sellLock = true, .sell = "9.25"}
            << 0 << noSpots << false << "9.2500" << 0;

        // Finding the entry.
        const Entries bnThenRd{{.values = "0:1", .gm = "BN"}, {.values = "0:2", .gm = "RD"}};
        // BN comes first, but the full lookup skips it because the coin's modifier is RD.
        QTest::newRow("full lookup takes the entry of the coin's modifier")
            << bnThenRd << CoinSpec{.grade = 0, .gm = "RD"} << 0 << noSpots << false << "2.0000" << 1;
        QTest::newRow("modifier compared without case")
            << bnThenRd << CoinSpec{.grade = 0, .gm = "rd"} << 0 << noSpots << false << "2.0000" << 1;
        // The plain lookup ignores the modifier and takes the first BN entry, and without a lock
        // it leaves the value at 0.
        QTest::newRow("plain lookup takes the first entry and gives 0")
            << bnThenRd << CoinSpec{.grade = 0, .gm = "RD"} << 0 << noSpots << true << "0.0000" << 0;
        // The first entry has an empty modifier of a different length from RD, and the plain
        // lookup still takes it.
        QTest::newRow("plain lookup takes an entry of another modifier's length")
            << Entries{{.values = "0:1"}, {.values = "0:2", .gm = "RD"}} << CoinSpec{.grade = 0, .gm = "RD"} << 0
            << noSpots << true << "0.0000" << 0;
        QTest::newRow("plain lookup of a locked coin keeps its price")
            << bnThenRd << CoinSpec{.grade = 0, .gm = "RD", .buyLock = true, .purchase = "5"} << 0 << noSpots << true << "5.0000" << 0;
        // No entry carries FB, so the full lookup finds nothing and the value is 0.
        QTest::newRow("full lookup of a modifier not listed finds nothing")
            << bnThenRd << CoinSpec{.grade = 0, .gm = "FB"} << 0 << noSpots << false << "0.0000" << -1;
        // Duplicate keys resolve to the earlier entry in PriceList.
        QTest::newRow("first of two equal entries")
            << Entries{{.values = "0:1"}, {.values = "0:2"}} << CoinSpec{.grade = 0} << 0 << noSpots << false << "1.0000" << 0;
        // Only the third entry matches both mint D and year 1909.
        QTest::newRow("entries of other mints and years passed over")
            << Entries{{.values = "0:1", .mint = "S"}, {.values = "0:2", .year = 1910}, {.values = "0:3", .mint = "D"}}
            << CoinSpec{.grade = 0, .mint = "D"} << 0 << noSpots << false << "3.0000" << 2;
        QTest::newRow("mint compared without ASCII case")
            << Entries{{.values = "0:1", .mint = "CC"}} << CoinSpec{.grade = 0, .mint = "cc"} << 0 << noSpots << false << "1.0000" << 0;
        // Mints fold only ASCII letters, so Ö and ö do not match.
        QTest::newRow("mint with a non-ASCII letter in another case")
            << Entries{{.values = "0:1", .mint = "Ö"}} << CoinSpec{.grade = 0, .mint = "ö"} << 0 << noSpots << false << "0.0000" << -1;
        QTest::newRow("variety compared without case")
            << Entries{{.values = "0:1", .variety = "Large Date"}} << CoinSpec{.grade = 0, .variety = "large date"}
            << 0 << noSpots << false << "1.0000" << 0;
        // The entry's date is packed when stored and unpacked in the short format before
        // comparing, so the same typed date matches.
        QTest::newRow("variety typed as a date matches the packed date")
            << Entries{{.values = "0:1", .variety = "7/4/1976"}} << CoinSpec{.grade = 0, .variety = "7/4/1976"}
            << 0 << noSpots << false << "1.0000" << 0;
        // Comparison is on the text, so the same day written with leading zeros does not match.
        QTest::newRow("variety typed as the date in another form")
            << Entries{{.values = "0:1", .variety = "7/4/1976"}} << CoinSpec{.grade = 0, .variety = "07/04/1976"}
            << 0 << noSpots << false << "0.0000" << -1;
        // This packed text is not a date, and it is not taken to be empty either, so a coin with
        // no variety does not match it.
        QTest::newRow("packed day without a date does not match a coin without variety")
            << Entries{{.values = "0:1", .variety = "\\d/99999999"}} << CoinSpec{.grade = 0}
            << 0 << noSpots << false << "0.0000" << -1;
        QTest::newRow("packed day without a date matches its own text")
            << Entries{{.values = "0:1", .variety = "\\d/99999999"}} << CoinSpec{.grade = 0, .variety = "\\D/99999999"}
            << 0 << noSpots << false << "1.0000" << 0;
        QTest::newRow("variety differs")
            << Entries{{.values = "0:1", .variety = "Large Date"}} << CoinSpec{.grade = 0, .variety = "Small Date"}
            << 0 << noSpots << false << "0.0000" << -1;
    }
    // Builds one series with the given face code, stores the row's entries, sets the four spot
    // prices, then values the coin.
    void coinValue()
    {
        QFETCH(Entries, entries);
        QFETCH(CoinSpec, coin);
        QFETCH(int, faceCode);
        QFETCH(QString, spots);
        QFETCH(bool, dumbGet);
        QFETCH(QString, value);
        QFETCH(int, entry);

        MainData data;
        SeriesNode *series = addSeries(data, faceCode);
        for (const EntrySpec &wanted : entries)
            data.PriceList.push_back(makeEntry(wanted));
        // The index is rebuilt from PriceList after it is filled, before any lookup.
        data.pricesChanged();
        const QStringList spot = spots.split(QLatin1Char(' '));
        for (int metal = 0; metal < 4; ++metal)
            data.MetalValues[static_cast<std::size_t>(metal)] = money(spot.at(metal));
        const tCoinInfo theCoin = makeCoin(coin, series);

        // Seeding 99 means a path that leaves the result unset fails the comparison instead of
        // passing by chance.
        Currency result = Currency::fromUnits(99); // must be overwritten
        const tPriceInfo *found = GetCoinValue(data, &theCoin, result, false, dumbGet);
        QCOMPARE(fourPlaces(result), value);
        QCOMPARE(positionOf(data, found), entry);
        // GetPriceObject is checked only against the full lookup, since the plain lookup can pick
        // an entry of another modifier.
        if (!dumbGet)
            QCOMPARE(GetPriceObject(data, &theCoin), found);
    }

    // Texts that compare equal find the entry whichever way their case is written, also where
    // the index passes over entries it can tell cannot match.
    void textsMatchAsCompared_data()
    {
        // Each row pairs one entry with one coin and states whether they match; the grade and
        // values are set in the test body.
        QTest::addColumn<EntrySpec>("entry");
        QTest::addColumn<CoinSpec>("coin");
        QTest::addColumn<bool>("found");

        QTest::newRow("mint in another case") << EntrySpec{.mint = "cc"} << CoinSpec{.mint = "CC"} << true;
        // É and é differ only outside A to Z, so the mint comparison keeps them apart.
        QTest::newRow("mint folds only A to Z") << EntrySpec{.mint = "\u00c9"} << CoinSpec{.mint = "\u00e9"} << false;
        // Case-insensitive comparison folds the Kelvin sign to k, so these modifiers match
        // although their lengths in UTF-8 differ.
        QTest::newRow("modifier Kelvin sign and k")
            << EntrySpec{.gm = QString(QChar(0x212A))} << CoinSpec{.gm = "k"} << true;
        // The long s folds to s, so "ſmall" matches "SMALL".
        QTest::newRow("variety long s and S")
            << EntrySpec{.variety = QString(QChar(0x17F)) + "mall"} << CoinSpec{.variety = "SMALL"} << true;
        QTest::newRow("variety in another case") << EntrySpec{.variety = "Large Date"} << CoinSpec{.variety = "large date"}
                                                 << true;
        // PackVariety is applied here and again in makeEntry; the row expects the shown date still
        // to match.
        QTest::newRow("packed date shown") << EntrySpec{.variety = PackVariety("1/2/1999")}
                                           << CoinSpec{.variety = "1/2/1999"} << true;
        // A different day in the same form must not match.
        QTest::newRow("packed date, another day") << EntrySpec{.variety = PackVariety("1/2/1999")}
                                                  << CoinSpec{.variety = "1/3/1999"} << false;
        // Stored as a day number, the date measures other than its shown text.
        QTest::newRow("packed date shown longer") << EntrySpec{.variety = PackVariety("12/25/1999")}
                                                  << CoinSpec{.variety = "12/25/1999"} << true;
        // Digits that are no date stay text, and match the same text in the coin.
        QTest::newRow("digits that are no date") << EntrySpec{.variety = "\\d/99999999"}
                                                 << CoinSpec{.variety = "\\d/99999999"} << true;
        // Each modifier is 70000 characters long, more than a 16-bit count can hold; they differ
        // only in case and must still match.
        QTest::newRow("modifier too long to measure") << EntrySpec{.gm = QString(70000, QLatin1Char('x'))}
                                                      << CoinSpec{.gm = QString(70000, QLatin1Char('X'))} << true;
        // Matching is on the whole text, so PL does not match the end of DMPL.
        QTest::newRow("modifier is a whole text") << EntrySpec{.gm = "PL"} << CoinSpec{.gm = "DMPL"} << false;
    }
    void textsMatchAsCompared()
    {
        QFETCH(EntrySpec, entry);
        QFETCH(CoinSpec, coin);
        QFETCH(bool, found);

        MainData data;
        SeriesNode *series = addSeries(data, 0);
        // A price of 1 at grade 0 means a match finds this entry rather than nothing.
        entry.values = "0:1";
        // A decoy entry with keys no row's coin has sits first, so the lookup must pass over it to
        // reach the entry under test.
        data.PriceList.push_back(makeEntry({.values = "0:9", .mint = "X", .variety = "Other", .gm = "Z"}));
        data.PriceList.push_back(makeEntry(entry));
        data.pricesChanged();
        coin.grade = 0;
        const tCoinInfo theCoin = makeCoin(coin, series);
        Currency result;
        // Success is measured by pointer: the lookup must return exactly the entry at position 1.
        QCOMPARE(GetCoinValue(data, &theCoin, result, false, false) == data.PriceList[1].get(), found);
    }

    // The coin grid values against the selected series' entries, in that list's own order.
    void currentListOnly_data()
    {
        // CurrPriceList holds non-owning pointers to PriceList entries, in the order given here.
        QTest::addColumn<QList<int>>("current"); // positions in PriceList, in CurrPriceList order
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("entry");

        // Both entries match the coin, but with an empty current list nothing is found.
        QTest::newRow("entries only in PriceList are not searched") << QList<int>{} << "0.0000" << -1;
        // With entry 1 listed first, the current list's order decides and the value is 2.
        QTest::newRow("the current list's first match") << QList<int>{1, 0} << "2.0000" << 1;
        QTest::newRow("same order as PriceList") << QList<int>{0, 1} << "1.0000" << 0;
    }
    void currentListOnly()
    {
        QFETCH(QList<int>, current);
        QFETCH(QString, value);
        QFETCH(int, entry);

        MainData data;
        SeriesNode *series = addSeries(data, 0);
        data.PriceList.push_back(makeEntry({.values = "0:1"}));
        data.PriceList.push_back(makeEntry({.values = "0:2"}));
        // The index is rebuilt before CurrPriceList is filled; the current-list search must not
        // depend on it.
        data.pricesChanged();
        for (int position : current)
            data.CurrPriceList.append(data.PriceList[static_cast<std::size_t>(position)].get());
        const tCoinInfo coin = makeCoin({.grade = 0}, series);

        Currency result;
        // The fourth argument restricts the search to CurrPriceList.
        const tPriceInfo *found = GetCoinValue(data, &coin, result, true, false);
        QCOMPARE(fourPlaces(result), value);
        QCOMPARE(positionOf(data, found), entry);
    }

    // Graphs ask the estimate for single grades of an entry, whatever their code.
    void splitEstimateOfOneGrade_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("value");

        QTest::newRow("a price") << "3:4.5" << 3 << "4.5000";
        // A face code is valued at the face amount passed in, 0.25 here, not estimated from
        // neighbours.
        QTest::newRow("the face value code gives the face amount") << "2:1 3:face 4:s50 5:8" << 3 << "0.2500";
        QTest::newRow("a code worth nothing") << "2:1 3:rare 4:8" << 3 << "0.0000";
        // The rare grade 3 is skipped, so grade 4 is 50% of the way from 1 to 8, giving 4.5.
        QTest::newRow("a split") << "2:1 3:rare 4:s50 5:8" << 4 << "4.5000";
        // Grade 34 lies beyond the listed grade 33 and gives 0.
        QTest::newRow("grade above 33") << "33:8" << 34 << "0.0000";
        QTest::newRow("no grade") << "0:8" << -1 << "0.0000";
    }
    void splitEstimateOfOneGrade()
    {
        QFETCH(QString, values);
        QFETCH(int, grade);
        QFETCH(QString, value);
        // The face amount is passed directly as 0.25, since no series is involved.
        QCOMPARE(fourPlaces(EstimateSplitPrice(gradeValues(values), grade, money("0.25"))), value);
    }

    // The lookup stays "the first matching entry in PriceList order" whatever changes the
    // list after the index was built.
    void lookupFollowsPriceListChanges_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<CoinSpec>("coin");
        QTest::addColumn<QString>("value");

        // Inserts a 1910 entry priced 5 at the front; report decides whether pricesChanged is
        // called.
        const auto add = [](bool report) {
            return Change([report](MainData &data) {
                data.PriceList.insert(data.PriceList.begin(), makeEntry({.values = "0:5", .year = 1910}));
                if (report)
                    data.pricesChanged();
            });
        };
        QTest::newRow("entry added and reported") << add(true) << CoinSpec{.grade = 0, .year = 1910} << "5.0000";
        // Even without a report the new entry must be found, so the lookup cannot rely only on the
        // index built earlier.
        QTest::newRow("entry added without a report") << add(false) << CoinSpec{.grade = 0, .year = 1910} << "5.0000";
        // Reversed, the first 1909 match is the former last entry, priced 3.
        QTest::newRow("list reversed and reported")
            << Change([](MainData &data) {
                   std::reverse(data.PriceList.begin(), data.PriceList.end());
                   data.pricesChanged();
               })
            << CoinSpec{.grade = 0} << "3.0000";
        // The index still holds the freed entry at its old place; it must not be read.
        QTest::newRow("first entry replaced without a report")
            << Change([](MainData &data) { data.PriceList[0] = makeEntry({.values = "0:7", .year = 1912}); })
            << CoinSpec{.grade = 0} << "2.0000";
        // Only the edited entry now has year 1911, so the 1911 coin finds it at 1.
        QTest::newRow("year edited and reported")
            << Change([](MainData &data) {
                   data.PriceList[0]->Year = 1911;
                   data.pricesChanged();
               })
            << CoinSpec{.grade = 0, .year = 1911} << "1.0000";
        // Coins find entries by mint, variety and grade modifier too: an edit of one of them is
        // reported like a year's, and the lookup follows it.
        QTest::newRow("mint edited and reported")
            << Change([](MainData &data) {
                   // With entry 0 now mint D, the coin with no mint first matches entry 1, priced
                   // 2.
                   data.PriceList[0]->Mint = QStringLiteral("D");
                   data.pricesChanged();
               })
            << CoinSpec{.grade = 0} << "2.0000";
        // Both the first and second entries now carry RD, so the coin without a modifier first
        // matches the third, priced 3.
        QTest::newRow("grade modifier edited and reported")
            << Change([](MainData &data) {
                   data.PriceList[1]->GM = QStringLiteral("RD");
                   data.PriceList[0]->GM = QStringLiteral("RD");
                   data.pricesChanged();
               })
            << CoinSpec{.grade = 0} << "3.0000";
        // The predicate removes the entry priced 1; the row relies on fromUnits(1) equalling the
        // amount parsed from "1".
        QTest::newRow("first entry dropped")
            << Change([](MainData &data) {
                   data.dropPriceEntries([](const tPriceInfo &entry) { return entry.Value[0] == Currency::fromUnits(1); });
               })
            << CoinSpec{.grade = 0} << "2.0000";
    }
    // Three 1909 entries priced 1, 2 and 3 are indexed and looked up before the row's change, so
    // the change hits a built index.
    void lookupFollowsPriceListChanges()
    {
        QFETCH(Change, change);
        QFETCH(CoinSpec, coin);
        QFETCH(QString, value);

        MainData data;
        SeriesNode *series = addSeries(data, 0);
        for (const char *values : {"0:1", "0:2", "0:3"})
            data.PriceList.push_back(makeEntry({.values = values}));
        data.pricesChanged();
        // Value a coin of every key first, so the index exists before the change.
        for (qint32 year : {1909, 1910, 1911}) {
            const tCoinInfo before = makeCoin({.grade = 0, .year = year}, series);
            Currency ignored;
            GetCoinValue(data, &before, ignored, false, false);
        }

        change(data);
        const tCoinInfo theCoin = makeCoin(coin, series);
        Currency result;
        // Every row leaves some entry for the coin, so a null result is a failure before the value
        // is compared.
        QVERIFY(GetCoinValue(data, &theCoin, result, false, false));
        QCOMPARE(fourPlaces(result), value);
    }

    // Freeing entries must leave nothing pointing at them, and nothing else changed.
    void droppedEntriesLeaveNoReferences_data()
    {
        QTest::addColumn<int>("dropped");
        QTest::newRow("the entry the references point at") << 0;
        QTest::newRow("another entry") << 1;
    }
    // Sets up every kind of holder of an entry pointer, drops one entry, and checks which
    // references were cleared or removed.
    void droppedEntriesLeaveNoReferences()
    {
        QFETCH(int, dropped);

        MainData data;
        SeriesNode *series = addSeries(data, 0);
        data.PriceList.push_back(makeEntry({.values = "0:1"}));
        data.PriceList.push_back(makeEntry({.values = "0:2", .year = 1910}));
        data.pricesChanged();
        // Every reference below points at the first entry; the entry to be freed is picked by the
        // row.
        tPriceInfo *referred = data.PriceList[0].get();
        tPriceInfo *freed = data.PriceList[static_cast<std::size_t>(dropped)].get();

        auto coin = std::make_unique<tCoinInfo>(makeCoin({.grade = 0}, series));
        coin->PriceInfo = referred;
        tCoinInfo *liveCoin = coin.get();
        data.CoinList.push_back(std::move(coin));
        // The placeholder copies the live coin, so it starts out pointing at the same entry.
        auto placeholder = std::make_unique<tCoinInfo>(*liveCoin);
        tCoinInfo *fakeCoin = placeholder.get();
        data.FakeList.push_back(std::move(placeholder));
        // The undo record owns its own copy of the coin, which also holds the entry pointer.
        auto coinUndo = std::make_unique<tUndoCoinInfo>();
        coinUndo->ownedCoin = std::make_unique<tCoinInfo>(*liveCoin);
        coinUndo->CoinInfo = coinUndo->ownedCoin.get();
        data.UndoCoinList.push_back(std::move(coinUndo));
        auto priceUndo = std::make_unique<tUndoPriceInfo>();
        priceUndo->SourcePriceInfo = referred;
        data.UndoPriceList.push_back(std::move(priceUndo));
        data.CurrPriceList = {referred};
        // One report record refers to the entry and one to the coin; only the first depends on the
        // entry.
        data.ReportList = {ReportRecord(referred), ReportRecord(liveCoin)};

        data.dropPriceEntries([freed](const tPriceInfo &entry) { return &entry == freed; });

        // When the freed entry is the referred one, coin pointers are cleared and records that
        // refer to it are removed; otherwise all stay as they were.
        const bool gone = dropped == 0;
        QCOMPARE(data.PriceList.size(), std::size_t(1));
        QCOMPARE(liveCoin->PriceInfo, gone ? nullptr : referred);
        QCOMPARE(fakeCoin->PriceInfo, gone ? nullptr : referred);
        QCOMPARE(data.UndoCoinList.front()->ownedCoin->PriceInfo, gone ? nullptr : referred);
        QCOMPARE(data.UndoPriceList.size(), std::size_t(gone ? 0 : 1));
        QCOMPARE(data.CurrPriceList.size(), qsizetype(gone ? 0 : 1));
        QCOMPARE(data.ReportList.size(), qsizetype(gone ? 1 : 2));
        Currency result;
        // The remaining entry is for 1910, so once the 1909 entry is dropped the coin has no
        // match.
        QCOMPARE(GetCoinValue(data, liveCoin, result, false, false) != nullptr, !gone);
    }

    // Over a collection of many series, the indexed lookup finds what a walk of the list finds,
    // for the full and the plain lookup, also after the list has changed.
    void agreesWithWalkOfPriceList_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("as built") << Change([](MainData &) {});
        QTest::newRow("shuffled and reported") << Change([](MainData &data) {
            // A fixed seed makes the shuffle the same on every run.
            QRandomGenerator rng(5);
            std::shuffle(data.PriceList.begin(), data.PriceList.end(), rng);
            data.pricesChanged();
        });
        QTest::newRow("a third dropped") << Change([](MainData &data) {
            // Removes every entry whose year is divisible by three, through the same routine that
            // clears references.
            data.dropPriceEntries([](const tPriceInfo &entry) { return entry.Year % 3 == 0; });
        });
        QTest::newRow("every fifth's mint, variety and modifier edited and reported") << Change([](MainData &data) {
            for (std::size_t i = 0; i < data.PriceList.size(); i += 5) {
                tPriceInfo &entry = *data.PriceList[i];
                // Empty mints become "d" and others empty, so edited entries move to other keys.
                entry.Mint = entry.Mint.isEmpty() ? QStringLiteral("d") : QString();
                // Odd positions keep their variety in lower case; even ones take a fixed variety.
                entry.Variety = i % 2 ? entry.Variety.toLower() : QStringLiteral("Large Date");
                entry.GM = entry.GM == QLatin1String("RD") ? QStringLiteral("bn") : QStringLiteral("RD");
            }
            data.pricesChanged();
        });
        // The index still offers the freed entries: no lookup may read them.
        QTest::newRow("every seventh replaced without a report") << Change([](MainData &data) {
            for (std::size_t i = 0; i < data.PriceList.size(); i += 7) {
                // Each copy keeps the keys of the entry it replaces, but gets a different first
                // price, so the lookup must return the copy, not the freed original.
                auto copy = std::make_unique<tPriceInfo>(*data.PriceList[i]);
                copy->Value[0] = Currency::fromUnits(-1);
                data.PriceList[i] = std::move(copy);
            }
        });
    }
    void agreesWithWalkOfPriceList()
    {
        QFETCH(Change, change);

        MainData data;
        makeSyntheticCollection(data, 3000, 60, 7);
        // Entries for the coins' own keys, several to a key, so both lookups have choices.
        QRandomGenerator rng(11);
        const char *const mints[] = {"", "P", "d", "S"};
        const char *const varieties[] = {"", "", "Large date", "ddo"};
        const char *const modifiers[] = {"", "RD", "BN"};
        for (int i = 0; i < 4000; ++i) {
            const tCoinInfo &coin = *data.CoinList[rng.bounded(static_cast<quint32>(data.CoinList.size()))];
            // Half the entries take the coin's own mint in lower case, the rest a mint from the
            // list, so case-insensitive matching and near misses both occur.
            const QString mint = rng.bounded(2) ? coin.Mint.toLower() : QString::fromLatin1(mints[rng.bounded(4)]);
            const QString variety = rng.bounded(2) ? coin.Variety.toUpper() : QString::fromLatin1(varieties[rng.bounded(4)]);
            auto entry = makeEntry({.values = "0:1", .mint = mint, .variety = variety, .gm = modifiers[rng.bounded(3)],
                                    .year = coin.Year},
                                   coin.CoinType);
            // A distinct first price for each entry makes every entry tell itself apart from the
            // others.
            entry->Value[0] = Currency::fromUnits(i);
            data.PriceList.push_back(std::move(entry));
        }
        data.pricesChanged();
        Currency ignored;
        // One lookup before the change builds the index, so each row tests the index after the
        // list has changed under it.
        GetCoinValue(data, data.CoinList.front().get(), ignored, false, false);

        change(data);
        int found = 0;
        for (const auto &coin : data.CoinList) {
            for (bool plain : {false, true}) {
                // The plain lookup is compared with a walk that ignores the modifier, and the full
                // one with a walk that checks it.
                const tPriceInfo *expected = walkPriceList(data, *coin, !plain);
                QCOMPARE(GetCoinValue(data, coin.get(), ignored, false, plain), expected);
                found += expected ? 1 : 0;
            }
        }
        // Requires that many lookups actually found an entry, so agreement is not just both
        // returning null.
        QVERIFY(found > 500); // the comparison meant something
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestCoinValuation)
#include "test_coin_valuation.moc"
