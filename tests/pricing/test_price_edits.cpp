// Price entries headless: the order of all entries with their variant marks, the undo records of
// edits, additions and deletions, and undoing them.
#include "catalogue/price_edits.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The sort as the steps describe it, probe by probe, keys worked out at every comparison.
void literalResort(std::vector<std::unique_ptr<tPriceInfo>> &list)
{
    // Lists of zero or one entry return with their marks untouched.
    if (list.size() <= 1)
        return;
    // Every entry starts unique; only a probe that meets equal keys below can mark it a variant.
    for (auto &entry : list)
        entry->UniqueType = true;
    // Binary insertion: entries before i are already ordered, and entry i is placed by narrowing
    // [lo, hi) until the two meet.
    for (std::size_t i = 1; i < list.size(); ++i) {
        tPriceInfo *s = list[i].get();
        std::size_t lo = 0;
        std::size_t hi = i;
        do {
            const std::size_t mid = lo + (hi - lo) / 2;
            tPriceInfo *p = list[mid].get();
            bool before = false;
            // Keys in order: coin type, year, mint and unpacked variety, each ascending, then the
            // grade modifier, where s goes before p only when p's modifier sorts after s's.
            if (s->CoinType < p->CoinType)
                before = true;
            else if (s->CoinType > p->CoinType)
                before = false;
            else if (s->Year < p->Year)
                before = true;
            else if (s->Year > p->Year)
                before = false;
            else if (p->Mint > s->Mint)
                before = true;
            else if (p->Mint < s->Mint)
                before = false;
            else if (UnpackVariety(p->Variety) > UnpackVariety(s->Variety))
                before = true;
            else if (UnpackVariety(p->Variety) < UnpackVariety(s->Variety))
                before = false;
            else if (GMSortsAfter(p->GM, s->GM))
                before = true;
            else {
                // All keys equal and s's modifier not sorting first: s becomes a variant and goes
                // after p, so marks depend on which entries the probes meet and thus on input
                // order.
                s->UniqueType = false;
                before = false;
            }
            // With one slot left the range collapses onto lo or hi; otherwise it narrows to mid,
            // which would never shrink a range of one.
            if (before)
                hi = hi == lo + 1 ? lo : mid;
            else
                lo = hi == lo + 1 ? hi : mid;
        } while (lo != hi);
        // The rotation moves entry i down to lo and shifts the entries between one place right, so
        // equal entries keep their input order.
        std::rotate(list.begin() + std::ptrdiff_t(lo), list.begin() + std::ptrdiff_t(i),
                    list.begin() + std::ptrdiff_t(i) + 1);
    }
}

// Appends an entry owned by PriceList and tags it with its position at creation, which
// orderAndMarks prints to show where each entry moved.
tPriceInfo *addEntry(MainData &data, qint32 coinType, qint32 year, const QString &mint = {},
                     const QString &variety = {}, const QString &gm = {})
{
    auto entry = std::make_unique<tPriceInfo>();
    entry->CoinType = coinType;
    entry->Year = year;
    entry->Mint = mint;
    entry->Variety = variety;
    entry->GM = gm;
    entry->tag = int(data.PriceList.size());
    tPriceInfo *raw = entry.get();
    data.PriceList.push_back(std::move(entry));
    return raw;
}

// "2 0* 1": the entries' first positions in list order, a variant marked with "*".
QString orderAndMarks(const MainData &data)
{
    QStringList parts;
    for (const auto &entry : data.PriceList)
        parts.append(QString::number(entry->tag) + (entry->UniqueType ? "" : "*"));
    return parts.join(QLatin1Char(' '));
}

// Every field an entry carries, set to values of its own.
void fillEntry(tPriceInfo &entry, int seed)
{
    // Each field gets a seed-dependent value so entries differ in every field, letting the undo
    // tests tell a restored entry from any other; metal stays in 1 to 43.
    entry.Year = 1900 + seed;
    entry.Mint = QStringLiteral("S");
    entry.Mintage = 1000 * seed + 1;
    entry.ProofMintage = seed + 7;
    entry.Included = true;
    entry.ProofIncluded = seed % 2;
    entry.Variety = QStringLiteral("Var %1").arg(seed);
    entry.GM = QStringLiteral("RB");
    entry.Catalog = QStringLiteral("KM-%1").arg(seed);
    entry.Metal = quint8(1 + seed % 43);
    entry.Content = 0.25f * float(seed);
    entry.Weight = 3.1f + float(seed);
    for (int g = 0; g < kGradeCount; ++g) {
        entry.Value[std::size_t(g)] = Currency::fromUnits(seed * 100 + g);
        entry.NGCpop[std::size_t(g)] = seed + g;
    }
}

bool sameEntry(const tPriceInfo &a, const tPriceInfo &b)
{
    // Equal when no price field differs and both carry the same variant mark.
    return !priceFieldsDiffer(a, b) && a.UniqueType == b.UniqueType;
}

// A series with entries in CurrPriceList, as the pricing page shows them.
struct Series {
    MainData data;
    SeriesNode *node = nullptr;
    // The edits object works on data, so data is declared first to be built first.
    PriceEdits edits{data};
    // Copies taken right after fillEntry, compared with entries after their edits are undone.
    std::vector<tPriceInfo> before; // each entry as it was made

    explicit Series(int entries, qint32 coinType = 3001)
    {
        node = data.Tree.addNode(data.Tree.addNode(nullptr, QStringLiteral("All")), QStringLiteral("Cents"));
        node->info.CoinType = coinType;
        for (int i = 0; i < entries; ++i) {
            // The year 0 here is overwritten by fillEntry with 1900 plus the seed.
            tPriceInfo *entry = addEntry(data, coinType, 0);
            fillEntry(*entry, i + 1);
            data.CurrPriceList.append(entry);
            before.push_back(*entry);
        }
    }
    PriceUndoPlace place() const { return {node, node->info.CoinType, 1, 0}; }
    tPriceInfo *at(int column) const { return data.CurrPriceList.at(column); }
    PriceUndoCell header(int column, int row) const { return {at(column), column, row}; }
    // Value cells are encoded with PriceUndoRow against ten header rows, so grade row r becomes
    // row 10 + r.
    PriceUndoCell value(int column, int row) const { return {at(column), column, PriceUndoRow(true, row, 10)}; }
};

} // namespace

class TestPriceEdits : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the short date format once for the run, so results do not depend on the machine's date
    // settings.
    void initTestCase() { setShortDateFormat(QStringLiteral("M/d/yyyy")); }

    // GMSortsAfter(a, b) trims both, upper-cases only a to z and is true when a goes after b: DMPL
    // after PL, RD after BN, any modifier after the empty one, and neither of two that differ only
    // by ASCII case. É is not lowered to é, so é sorts after it.
    void gradeModifierOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("after");
        QTest::newRow("DMPL after PL") << "DMPL" << "PL" << true;
        QTest::newRow("PL not after DMPL") << "PL" << "DMPL" << false;
        QTest::newRow("cased and padded") << " dmpl " << "pl" << true;
        QTest::newRow("padded the other way") << "pl" << " DMPL\t" << false;
        QTest::newRow("RD after BN") << "RD" << "BN" << true;
        QTest::newRow("BN not after RD") << "BN" << "RD" << false;
        QTest::newRow("equal") << "RD" << "RD" << false;
        QTest::newRow("equal but for case") << "rd" << "RD" << false;
        QTest::newRow("case the other way") << "RD" << "rd" << false;
        QTest::newRow("empty against BN") << "" << "BN" << false;
        QTest::newRow("BN against empty") << "BN" << "" << true;
        QTest::newRow("only a to z are upper-cased") << QString::fromUtf8("é") << QString::fromUtf8("É") << true;
    }
    void gradeModifierOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(GMSortsAfter(a, b), "after");
    }

    void sortAndMarks_data()
    {
        // Entries of one series and year, as "mint/grade modifier"; the results give each
        // entry's first position, "*" for a variant.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("once");
        QTest::addColumn<QString>("twice");
        QTest::newRow("MS PL DMPL") << QStringList{"/MS", "/PL", "/DMPL"} << "0 1* 2*" << "0 1* 2*";
        // First pass: PL is inserted against DMPL, sorts before it and stays unique. Second pass:
        // DMPL is inserted against PL, does not sort first and is marked, so the marks change
        // while the order does not.
        QTest::newRow("DMPL before PL") << QStringList{"/DMPL", "/PL"} << "1 0" << "1 0*";
        QTest::newRow("padded dmpl before pl") << QStringList{"/ dmpl ", "/pl"} << "1 0" << "1 0*";
        QTest::newRow("BN RD") << QStringList{"/BN", "/RD"} << "0 1*" << "0 1*";
        // Mints compare with case, and D orders before d.
        QTest::newRow("mints d and D") << QStringList{"d/", "D/"} << "1 0" << "1 0";
        QTest::newRow("three equal") << QStringList{"D/RD", "D/RD", "D/RD"} << "0 1* 2*" << "0 1* 2*";
        // Sorting again keeps the order but can mark more entries, since the second pass starts
        // from a different input order.
        QTest::newRow("RD BN RD RB") << QStringList{"/RD", "/BN", "/RD", "/RB"} << "1 3* 0 2*" << "1 3* 0* 2*";
        QTest::newRow("PL MS PL DMPL") << QStringList{"/PL", "/MS", "/PL", "/DMPL"} << "1 0 2* 3*" << "1 0* 2* 3*";
        QTest::newRow("one entry") << QStringList{"/PL"} << "0" << "0";
    }
    void sortAndMarks()
    {
        QFETCH(QStringList, entries);
        MainData data;
        for (const QString &mintAndModifier : entries)
            addEntry(data, 1001, 1950, mintAndModifier.section('/', 0, 0), {}, mintAndModifier.section('/', 1))->UniqueType = true;
        // ResortPrices orders the whole list; its coin type argument picks the entries that become
        // the current list.
        ResortPrices(data, 1001);
        QTEST(orderAndMarks(data), "once");
        ResortPrices(data, 1001);
        QTEST(orderAndMarks(data), "twice");
    }

    // Entries of three coin types, tagged by creation order. The expected order is coin 500, then
    // coin 1001 by year, mint, variety and modifier, then coin 2001; entry 6 differs from entry 1
    // only by its RB modifier and is marked a variant.
    void keysAndCurrentList()
    {
        MainData data;
        addEntry(data, 2001, 1900);                                 // 0
        addEntry(data, 1001, 1960, "D", "Large date");              // 1
        addEntry(data, 1001, 1960, "D", "Small date");              // 2
        addEntry(data, 1001, 1909, "S");                            // 3
        addEntry(data, 1001, 1960, "", "Small date");               // 4
        addEntry(data, 1001, 1909, "");                             // 5
        addEntry(data, 1001, 1960, "D", "Large date", "RB");        // 6
        addEntry(data, 500, 2000);                                  // 7
        // A current list left from another selection is replaced by the six entries of coin type
        // 1001 in their new order.
        data.CurrPriceList = {data.PriceList[0].get()}; // the series selected before
        ResortPrices(data, 1001);
        QCOMPARE(orderAndMarks(data), QStringLiteral("7 5 3 4 1 6* 2 0"));
        QCOMPARE(data.CurrPriceList.size(), 6);
        for (int i = 0; i < data.CurrPriceList.size(); ++i)
            QCOMPARE(data.CurrPriceList.at(i), data.PriceList[std::size_t(i) + 1].get());
        // The valuation's index follows the new order.
        QCOMPARE(data.firstPriceEntry(1001, 1960, QString(), {}, [](const tPriceInfo &) { return true; })->tag, 4);
    }

    // Sixty rounds of up to 120 random entries compare ResortPrices with literalResort, twice
    // each, so the marks of a second pass must agree too.
    void sameAsTheStepsOnRandomLists()
    {
        const QStringList mints{"", "D", "d", "S", "s", "CC", "cc", "P", "O", "W"};
        const QStringList gms{"", "", "RD", "RB", "BN", "PL", "DMPL", " dmpl ", "pl", "FB", "FS", "CAM", "DCAM", "MS",
                              "rd", "Bn"};
        // Packed dates among plain varieties, one packed text that is no date.
        const QStringList varieties{"", "", "Large date", "Small date", "\\d/36526", "\\d/36892", "\\d/x",
                                    "1/1/2000", "Doubled die"};
        // A fixed seed makes every run build the same lists, so a failure can be repeated.
        QRandomGenerator random(29);
        for (int round = 0; round < 60; ++round) {
            MainData mine;
            MainData steps;
            const int count = 1 + int(random.bounded(120));
            for (int i = 0; i < count; ++i) {
                const qint32 coinType = 1001 + int(random.bounded(3));
                const qint32 year = 1900 + int(random.bounded(4));
                const QString mint = mints.at(random.bounded(mints.size()));
                const QString variety = varieties.at(random.bounded(varieties.size()));
                const QString gm = gms.at(random.bounded(gms.size()));
                // Both sets of data get the same entries in the same order, so any difference
                // comes from the sort alone.
                addEntry(mine, coinType, year, mint, variety, gm);
                addEntry(steps, coinType, year, mint, variety, gm);
            }
            for (int pass = 0; pass < 2; ++pass) {
                ResortPrices(mine, 1002);
                literalResort(steps.PriceList);
                QCOMPARE(orderAndMarks(mine), orderAndMarks(steps));
            }
        }
    }

    // Header rows keep their number and value rows are offset by the header row count, so grade
    // row 13 under six header rows is 19; PriceUndoRowCell turns the number back into grid and
    // row.
    void rowEncoding_data()
    {
        QTest::addColumn<bool>("valueGrid");
        QTest::addColumn<int>("gridRow");
        QTest::addColumn<int>("headerRows");
        QTest::addColumn<int>("Row");
        QTest::newRow("year") << false << 0 << 10 << 0;
        QTest::newRow("catalogue number of a coin") << false << 9 << 10 << 9;
        QTest::newRow("first grade of a coin") << true << 0 << 10 << 10;
        QTest::newRow("first grade of a note") << true << 0 << 6 << 6;
        QTest::newRow("a later grade of a note") << true << 13 << 6 << 19;
    }
    void rowEncoding()
    {
        QFETCH(bool, valueGrid);
        QFETCH(int, gridRow);
        QFETCH(int, headerRows);
        QFETCH(int, Row);
        QCOMPARE(PriceUndoRow(valueGrid, gridRow, headerRows), Row);
        const PriceUndoGridCell cell = PriceUndoRowCell(Row, headerRows);
        QCOMPARE(cell.valueGrid, valueGrid);
        QCOMPARE(cell.row, gridRow);
    }

    // A coin type with no entries yet: the added entry goes to the end of PriceList and becomes
    // the whole current list, with the place's coin type, year 0, empty keys, every value
    // fromUnits(-5), and a record pointing at the series node.
    void addOnSeriesWithoutPrices()
    {
        Series s(0, 161234);
        addEntry(s.data, 1001, 1909); // another series' entry
        tPriceInfo *added = s.edits.addEntry(s.place(), 0, 0);
        QCOMPARE(s.data.CurrPriceList, QList<tPriceInfo *>{added});
        QCOMPARE(s.data.PriceList.back().get(), added);
        QCOMPARE(added->CoinType, 161234);
        QCOMPARE(added->Year, 0);
        QVERIFY(added->Mint.isEmpty() && added->GM.isEmpty() && added->Variety.isEmpty());
        QVERIFY(added->UniqueType);
        for (const Currency &value : added->Value)
            QCOMPARE(value, Currency::fromUnits(-5));
        QVERIFY(s.data.PricesModified);
        QVERIFY(s.data.PricesModifiedArray[160]); // 161 is kept with 160
        QVERIFY(!s.data.PricesModifiedArray[161]);
        QCOMPARE(s.data.firstPriceEntry(161234, 0, QString(), {}, [](const tPriceInfo &) { return true; }), added);
        QVERIFY(s.edits.canUndo());
        QCOMPARE(priceUndoKind(*s.edits.lastRecord()), PriceUndoKind::Add);
        QCOMPARE(s.edits.lastRecord()->Folder, s.node);

        // Undoing the addition removes the entry from both lists and from the lookup, and leaves
        // nothing to undo.
        const PriceUndoOutcome undone = s.edits.undoLast(161234);
        QCOMPARE(undone.kind, PriceUndoKind::Add);
        QVERIFY(s.data.CurrPriceList.isEmpty());
        QCOMPARE(s.data.PriceList.size(), std::size_t(1));
        QCOMPARE(s.data.firstPriceEntry(161234, 0, QString(), {}, [](const tPriceInfo &) { return true; }), nullptr);
        QVERIFY(!s.edits.canUndo());
        QCOMPARE(s.edits.undoLast(161234).kind, PriceUndoKind::None); // nothing left, nothing done
    }

    // 101 edits of one cell leave kPriceUndoLimit records with the oldest dropped, so undoing all
    // of them stops at 2001, the year the first edit set.
    void hundredAndOneEdits()
    {
        Series s(1);
        for (int i = 1; i <= 101; ++i) {
            s.edits.enterStep(s.header(0, 0), s.place());
            s.at(0)->Year = 2000 + i;
            QVERIFY(s.edits.exitStep(true, false, s.place()));
        }
        QCOMPARE(s.data.UndoPriceList.size(), kPriceUndoLimit);
        int undone = 0;
        // undoLast reports None once no record is left, which ends the loop.
        while (s.edits.undoLast(3001).kind == PriceUndoKind::Edit)
            ++undone;
        QCOMPARE(undone, 100);
        QCOMPARE(s.at(0)->Year, 2001); // the first change went beyond the limit
    }

    void exitRecordsOncePerChange()
    {
        Series s(2);
        // Text changed, field the same (a price typed as it was): recorded once, as the text says.
        s.edits.enterStep(s.value(0, 3), s.place());
        // exitStep returns whether it recorded; once a step is recorded, further exits of it
        // record nothing until a new enterStep.
        QVERIFY(s.edits.exitStep(true, true, s.place()));
        QVERIFY(!s.edits.exitStep(true, true, s.place()));
        QVERIFY(!s.edits.exitStep(true, false, s.place()));
        QCOMPARE(s.data.UndoPriceList.size(), std::size_t(1));
        // Text as placed, field untouched: nothing.
        s.edits.enterStep(s.value(1, 0), s.place());
        QVERIFY(!s.edits.exitStep(false, false, s.place()));
        // While an addition or an undo runs nothing is recorded, and the mark goes however it ends.
        s.at(1)->Mint = QStringLiteral("CC");
        // InProgress marks the edits busy for its lifetime; the throw shows the destructor clears
        // the mark even when the scope is left by an exception.
        try {
            const PriceEdits::InProgress busy(s.edits);
            QVERIFY(!s.edits.exitStep(true, false, s.place()));
            throw 1;
        } catch (int) {
        }
        QVERIFY(!s.edits.UndoPriceInProgress());
        // With the mark gone, the next exit records the Mint change made during the busy scope.
        QVERIFY(s.edits.exitStep(true, false, s.place()));
        QCOMPARE(s.data.UndoPriceList.size(), std::size_t(2));
    }

    void deleteLastColumnAndUndo()
    {
        Series s(3);
        tPriceInfo *last = s.at(2);
        // An earlier change of the entry.
        s.edits.enterStep(s.header(2, 1), s.place());
        last->Mint = QStringLiteral("W");
        QVERIFY(s.edits.exitStep(true, false, s.place()));
        const tPriceInfo edited = *last;
        // The editor of the last column had the focus; deleting moves the column left first,
        // whose click places and focuses the neighbour's editor.
        s.edits.enterStep(s.value(2, 4), s.place());
        s.edits.placedStep(s.value(1, 4), false, s.place());
        s.edits.enterStep(s.value(1, 4), s.place());
        // The last argument is the encoded row of the focused editor's cell, grade row 4, which
        // the undo hands back as 14.
        QVERIFY(s.edits.deleteEntry(2, s.place(), PriceUndoRow(true, 4, 10)));
        QCOMPARE(s.data.CurrPriceList.size(), 2);
        QCOMPARE(s.data.PriceList.size(), std::size_t(2));
        QVERIFY(s.data.PricesModifiedArray[3]);
        const tUndoPriceInfo &record = *s.edits.lastRecord();
        QCOMPARE(priceUndoKind(record), PriceUndoKind::Delete);
        QCOMPARE(record.DestPriceInfo.get(), last); // the entry itself, not an editor's copy
        QCOMPARE(record.Column, 2);

        // Undo puts the same entry, edited mint included, back at column 2 and at the end of
        // PriceList, and reports the recorded column and row so the caller can place an editor
        // there.
        const PriceUndoOutcome back = s.edits.undoLast(3001);
        QCOMPARE(back.kind, PriceUndoKind::Delete);
        QCOMPARE(back.Column, 2);
        QCOMPARE(back.Row, 14);
        QCOMPARE(s.data.CurrPriceList.at(2), last);
        QCOMPARE(s.data.PriceList.back().get(), last);
        QVERIFY(sameEntry(*last, edited));
        QCOMPARE(s.data.firstPriceEntry(3001, last->Year, last->Mint, {}, [](const tPriceInfo &) { return true; }), last);
        // The earlier change undoes into the same entry.
        QCOMPARE(s.edits.undoLast(3001).kind, PriceUndoKind::Edit);
        QVERIFY(sameEntry(*last, s.before[2]));
    }

    // Undo limits the recorded column to the current list: with one column left, the entry
    // recorded at column 2 returns at column 1.
    void undoneDeleteGoesWhereItCan()
    {
        Series s(3);
        tPriceInfo *first = s.at(0);
        tPriceInfo *third = s.at(2);
        QVERIFY(s.edits.deleteEntry(2, s.place(), 0));
        // An entry freed outside the records leaves fewer columns than recorded.
        s.data.dropPriceEntries([first](const tPriceInfo &entry) { return &entry == first; });
        QCOMPARE(s.data.CurrPriceList.size(), 1);
        const PriceUndoOutcome back = s.edits.undoLast(3001);
        QCOMPARE(back.Column, 1);
        QCOMPARE(s.data.CurrPriceList.at(1), third);
        // A deletion undone while another series is shown goes back to the entries only.
        QVERIFY(s.edits.deleteEntry(1, s.place(), 0));
        // Undoing with a coin type other than the recorded one puts the entry back in PriceList
        // only.
        s.edits.undoLast(4001);
        QCOMPARE(s.data.CurrPriceList.size(), 1);
        QCOMPARE(s.data.PriceList.back().get(), third);
        // Columns past the end or negative delete nothing.
        QVERIFY(!s.edits.deleteEntry(5, s.place(), 0));
        QVERIFY(!s.edits.deleteEntry(-1, s.place(), 0));
    }

    // Deleting an entry clears each coin's pointer to it and drops its report record, and undoing
    // an addition does the same; the other report record stays.
    void removedEntriesLeaveEveryList()
    {
        Series s(3);
        s.data.CoinList.push_back(std::make_unique<tCoinInfo>());
        tCoinInfo &coin = *s.data.CoinList.front();
        coin.PriceInfo = s.at(2);
        s.data.ReportList = {ReportRecord(s.at(2)), ReportRecord(s.at(0))};
        QVERIFY(s.edits.deleteEntry(2, s.place(), 0));
        QCOMPARE(coin.PriceInfo, nullptr);
        QCOMPARE(s.data.ReportList.size(), 1);
        s.edits.undoLast(3001);
        // An added entry is freed by its undo.
        tPriceInfo *added = s.edits.addEntry(s.place(), 3, 0);
        coin.PriceInfo = added;
        s.data.ReportList.append(ReportRecord(added));
        s.edits.undoLast(3001);
        QCOMPARE(coin.PriceInfo, nullptr);
        QCOMPARE(s.data.ReportList.size(), 1);
        QCOMPARE(s.data.CurrPriceList.size(), 3);
    }

    // Walks a value editor and a year editor through Enter and scroll steps, ending with four
    // records: A's two grades together, B's year twice and C's grade.
    void editsPassedWithEnterAndScroll()
    {
        Series s(3);
        tPriceInfo *a = s.at(0);
        tPriceInfo *b = s.at(1);
        tPriceInfo *c = s.at(2);
        // The value editor takes two grades of A, Enter keeping the focus.
        s.edits.enterStep(s.value(0, 0), s.place());
        a->Value[3] = Currency::fromUnits(5);
        s.edits.placedStep(s.value(0, 1), true, s.place());
        a->Value[5] = Currency::fromUnits(7);
        // Enter on the last grade: the year editor of B is placed, then the value editor leaves.
        s.edits.placedStep(s.header(1, 0), false, s.place());
        QVERIFY(!s.edits.exitStep(true, false, s.place())); // recorded already
        s.edits.enterStep(s.header(1, 0), s.place());
        b->Year = 1999;
        // A scroll finishes the edit while the year editor keeps the focus, then places it again.
        QVERIFY(s.edits.exitStep(true, true, s.place()));
        s.edits.placedStep(s.header(1, 0), true, s.place());
        b->Year = 2001;
        QVERIFY(s.edits.exitStep(true, false, s.place()));
        // The value editor on C: Enter moves it on, and it leaves from a cell it did not change.
        s.edits.enterStep(s.value(2, 0), s.place());
        c->Value[3] = Currency::fromUnits(9);
        s.edits.placedStep(s.value(2, 1), true, s.place());
        QVERIFY(s.edits.exitStep(false, false, s.place()));
        QCOMPARE(s.data.UndoPriceList.size(), std::size_t(4));

        // Every record is an edit of a real entry of the series, never an empty copy left by a
        // placement.
        for (const auto &record : s.data.UndoPriceList) {
            QCOMPARE(priceUndoKind(*record), PriceUndoKind::Edit);
            QCOMPARE(record->DestPriceInfo->CoinType, 3001); // never a blank copy
        }
        // Undo runs newest first: C, then B's second year change back to 1999, then B's first,
        // then A's grades, whose record reports the last cell the editor was placed on, grade row
        // 1.
        QCOMPARE(s.edits.undoLast(3001).entry, c);
        QVERIFY(sameEntry(*c, s.before[2]));
        const PriceUndoOutcome yearBack = s.edits.undoLast(3001);
        QCOMPARE(yearBack.entry, b);
        QCOMPARE(yearBack.Column, 1);
        QCOMPARE(yearBack.Row, 0);
        QCOMPARE(b->Year, 1999);
        s.edits.undoLast(3001);
        QVERIFY(sameEntry(*b, s.before[1]));
        const PriceUndoOutcome valuesBack = s.edits.undoLast(3001);
        QCOMPARE(valuesBack.entry, a);
        QCOMPARE(valuesBack.Row, PriceUndoRow(true, 1, 10));
        QVERIFY(sameEntry(*a, s.before[0]));
    }

    // The snapshot taken by enterStep is cleared when its entry is dropped, so neither exitStep
    // nor recordPendingChange records that entry; recordPendingChange records a change still in
    // the editor, and ClearAllData drops records and snapshot alike.
    void snapshotFollowsItsEntry()
    {
        Series s(2);
        const PriceUndoPlace place = s.place();
        tPriceInfo *a = s.at(0);
        s.edits.enterStep(s.header(0, 2), place);
        a->Variety = QStringLiteral("Proof-like");
        s.data.dropPriceEntries([a](const tPriceInfo &entry) { return &entry == a; });
        QCOMPARE(s.data.UndoPriceEntry, nullptr);
        QVERIFY(!s.edits.exitStep(true, false, place));
        QVERIFY(!s.edits.recordPendingChange(place));

        s.edits.enterStep(s.header(0, 0), place);
        s.at(0)->Year = 1777;
        QVERIFY(s.edits.recordPendingChange(place));
        s.at(0)->Year = 1778;
        s.data.ClearAllData(); // the records and the snapshot go with the tree
        QVERIFY(!s.edits.canUndo());
        QCOMPARE(s.data.UndoPriceEntry, nullptr);
        QVERIFY(!s.edits.exitStep(true, false, place));
    }
};

QTEST_GUILESS_MAIN(TestPriceEdits)
#include "test_price_edits.moc"
