// The report bin without widgets: the drop toggle, the symbol click, removing, emptying and
// moving rows, each ending in what the bin symbol and its labels show; the row texts, the picture
// a row shows, the button panel's arithmetic, and the membership kept with the list.
#include "../coin_list/coin_list_fixture.h"
#include "catalogue/report_bin.h"
#include "collection/report_bin_list.h"
#include "collection/series_pictures.h"

#include <QTest>

namespace {

// The series type given to the fixture's series.
constexpr qint32 kSeries = 1001;

// One series under "Entire Collection", holding coins c1..c<count> and then a, b, c and d, each
// found by name.
struct Bin {
    MainData data;
    SeriesNode *series = nullptr;
    QHash<QString, tCoinInfo *> coins;

    explicit Bin(int count = 9)
    {
        data.resetGradeTitles();
        SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        series = data.Tree.addNode(root, QStringLiteral("Lincoln cents"));
        series->info.CoinType = kSeries;
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("c%1").arg(i);
            coins.insert(name, addCoin(data, series, name));
        }
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
            coins.insert(name, addCoin(data, series, name));
    }
    QList<tCoinInfo *> list(const QString &names) const
    {
        QList<tCoinInfo *> result;
        // Names are split on spaces with empty parts skipped, so "" gives an empty list. An
        // unknown name yields nullptr from QHash::value.
        for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            result << coins.value(name);
        return result;
    }
    void fill(const QString &names)
    {
        // Emptying first makes each case start with exactly the named coins, in that order.
        EmptyBin(data);
        PutCoinsInBin(data, list(names));
    }
    QString bin() const { return namesOf(data.BinList.coins()); }
    // The bin as the symbol and the reports page show it, in one line.
    QString shown() const
    {
        // An empty bin reads "18 [0] Coins in Bin: 0 Preview". Once a coin is in, the picture
        // becomes 17, BinLabel shows the count, and the bin tab shows.
        const BinDisplay d = binDisplay(data, translatorWith());
        return QStringLiteral("%1 [%2] %3 %4").arg(d.picture).arg(d.BinLabel, d.BinCountLabel,
                                                              d.binTabShown ? QStringLiteral("bin tab") : QStringLiteral("Preview"));
    }
    // Membership agrees with the list for every coin of the collection.
    bool membershipInStep() const
    {
        // The bin's contains() and a search of its list must agree for every coin, whether it is
        // in the bin or not.
        for (const auto &coin : data.CoinList) {
            if (data.BinList.contains(coin.get()) != data.BinList.coins().contains(coin.get()))
                return false;
        }
        return true;
    }
};

} // namespace

class TestReportBin : public QObject
{
    Q_OBJECT

private slots:
    void dropToggle();
    void symbolClick_data();
    void symbolClick();
    void removeRows_data();
    void removeRows();
    void moveRow_data();
    void moveRow();
    void removalsFromTheCollection();
    void listenerHearsEveryChange();
    void plannedAppend_data();
    void plannedAppend();
    void rowTexts_data();
    void rowTexts();
    void pictureChoice_data();
    void pictureChoice();
    void buttonPanel();
};

void TestReportBin::dropToggle()
{
    Bin b;
    QCOMPARE(b.shown(), QStringLiteral("18 [0] Coins in Bin: 0 Preview"));
    tCoinInfo *x = b.coins.value(QStringLiteral("c4"));
    // ToggleBinCoin returns true when the coin goes in, appended at the end, and false when it
    // leaves.
    QVERIFY(ToggleBinCoin(b.data, x));
    QCOMPARE(b.bin(), QStringLiteral("c4"));
    QCOMPARE(b.shown(), QStringLiteral("17 [1] Coins in Bin: 1 bin tab"));
    QVERIFY(ToggleBinCoin(b.data, b.coins.value(QStringLiteral("c2"))));
    QCOMPARE(b.bin(), QStringLiteral("c4 c2"));
    // Dropped again, it leaves; the others keep their order.
    QVERIFY(!ToggleBinCoin(b.data, x));
    QCOMPARE(b.bin(), QStringLiteral("c2"));
    QVERIFY(!ToggleBinCoin(b.data, b.coins.value(QStringLiteral("c2"))));
    QCOMPARE(b.shown(), QStringLiteral("18 [0] Coins in Bin: 0 Preview"));
    QVERIFY(b.membershipInStep());

    // The count label is the "Form/Coins in bin" translation with ": " and the count added.
    const BinDisplay german = binDisplay(b.data, translatorWith({{QStringLiteral("Form/Coins in bin"), QStringLiteral("Münzen im Behälter")}}));
    QCOMPARE(german.BinCountLabel, QStringLiteral("Münzen im Behälter: 0"));
}

void TestReportBin::symbolClick_data()
{
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("bin");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shown");

    // The chosen coins are the selected c1, c3, c5 plus the current c2. They follow the unchosen
    // c9 in visible order, and c3 leaves its old place, so no coin is there twice.
    QTest::newRow("current not in the bin: the chosen go in once, in visible order")
        << "c1 c2 c3 c4 c5" << "c1 c3 c5" << "c9 c3" << "c2" << "c9 c1 c2 c3 c5" << "17 [5] Coins in Bin: 5 bin tab";
    // The current c2 is already in, so it and the selected c3 and c5 leave; c5 was never in and
    // changes nothing.
    QTest::newRow("current in the bin: every chosen coin leaves")
        << "c1 c2 c3 c4 c5" << "c3 c5" << "c9 c2 c3" << "c2" << "c9" << "17 [1] Coins in Bin: 1 bin tab";
    QTest::newRow("current in the bin alone: it leaves, emptying the bin")
        << "c1 c2" << "" << "c2" << "c2" << "" << "18 [0] Coins in Bin: 0 Preview";
    // The chosen coins go in the order the visible list gives, c5 c4 c3, not the order in which
    // they were marked.
    QTest::newRow("visible order, not the order of marking")
        << "c5 c4 c3" << "c3 c5" << "" << "c4" << "c5 c4 c3" << "17 [3] Coins in Bin: 3 bin tab";
    QTest::newRow("no visible coin: nothing") << "" << "" << "c9" << "c1" << "c9" << "17 [1] Coins in Bin: 1 bin tab";
    // An empty current name gives nullptr, and the bin stays as it was.
    QTest::newRow("no current coin: nothing") << "c1 c2" << "c1" << "c9" << "" << "c9" << "17 [1] Coins in Bin: 1 bin tab";
}

void TestReportBin::symbolClick()
{
    QFETCH(QString, visible);
    QFETCH(QString, selected);
    QFETCH(QString, bin);
    QFETCH(QString, current);
    Bin b;
    b.fill(bin);
    for (tCoinInfo *coin : b.list(selected))
        coin->selected = true;
    BinSymbolClick(b.data, b.list(visible), b.coins.value(current));
    QTEST(b.bin(), "expected");
    QTEST(b.shown(), "shown");
    QVERIFY(b.membershipInStep());
}

void TestReportBin::removeRows_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shown");
    // Rows are 0-based with both ends included, so 1 to 2 takes b and c.
    QTest::newRow("rows 1 to 2") << 1 << 2 << "a d" << "17 [2] Coins in Bin: 2 bin tab";
    QTest::newRow("one row") << 3 << 3 << "a b c" << "17 [3] Coins in Bin: 3 bin tab";
    QTest::newRow("every row: Preview again") << 0 << 3 << "" << "18 [0] Coins in Bin: 0 Preview";
    // 2 to 9 is cut to 2..3 and takes c and d; -1 to -1 takes nothing.
    QTest::newRow("a range past the end is cut at the end") << 2 << 9 << "a b" << "17 [2] Coins in Bin: 2 bin tab";
    QTest::newRow("no row chosen") << -1 << -1 << "a b c d" << "17 [4] Coins in Bin: 4 bin tab";
}

void TestReportBin::removeRows()
{
    QFETCH(int, first);
    QFETCH(int, last);
    Bin b;
    b.fill(QStringLiteral("a b c d"));
    RemoveBinRows(b.data, first, last);
    QTEST(b.bin(), "expected");
    QTEST(b.shown(), "shown");
    QVERIFY(b.membershipInStep());
}

void TestReportBin::moveRow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("expected");
    // The row is taken out and put back at the target index: a moved from 0 to 2 gives b c a d,
    // and to 3 gives b c d a.
    QTest::newRow("row 0 onto row 2") << 0 << 2 << true << "b c a d";
    QTest::newRow("below the last row: to the end") << 0 << 3 << true << "b c d a";
    QTest::newRow("up") << 3 << 1 << true << "a d b c";
    // A move onto the same row, from outside 0..3, or to 4 or beyond is refused; it returns false
    // and leaves the order.
    QTest::newRow("onto itself: refused") << 1 << 1 << false << "a b c d";
    QTest::newRow("from outside the bin: refused") << -1 << 2 << false << "a b c d";
    QTest::newRow("from past the last row: refused") << 4 << 0 << false << "a b c d";
    QTest::newRow("onto no row: refused") << 0 << 4 << false << "a b c d";
}

void TestReportBin::moveRow()
{
    QFETCH(int, from);
    QFETCH(int, to);
    Bin b;
    b.fill(QStringLiteral("a b c d"));
    QTEST(MoveBinRow(b.data, from, to), "moved");
    QTEST(b.bin(), "expected");
    // A move never changes the count, so the display is the same in every row.
    QCOMPARE(b.shown(), QStringLiteral("17 [4] Coins in Bin: 4 bin tab"));
    QVERIFY(b.membershipInStep());
}

void TestReportBin::removalsFromTheCollection()
{
    Bin b;
    b.fill(QStringLiteral("a b c d"));
    // A coin another command adds twice is in the bin once.
    QCOMPARE(PutCoinsInBin(b.data, b.list(QStringLiteral("b c1"))), qsizetype(1));
    QCOMPARE(b.bin(), QStringLiteral("a b c d c1"));

    TakeCoinsOutOfBin(b.data, b.list(QStringLiteral("c")));
    // c7 is not in the bin and is passed over.
    TakeCoinsOutOfBin(b.data, b.list(QStringLiteral("a c1 c7")));
    QCOMPARE(b.bin(), QStringLiteral("b d"));
    QVERIFY(!b.data.BinList.contains(b.coins.value(QStringLiteral("a"))));
    QVERIFY(b.membershipInStep());
    // A coin taken out goes in again at the end.
    QVERIFY(ToggleBinCoin(b.data, b.coins.value(QStringLiteral("a"))));
    QCOMPARE(b.bin(), QStringLiteral("b d a"));

    // A replaced collection leaves nothing behind, the membership included.
    tCoinInfo *d = b.coins.value(QStringLiteral("d"));
    // clearCollectionReferences empties the bin and its membership together.
    b.data.clearCollectionReferences();
    QCOMPARE(b.shown(), QStringLiteral("18 [0] Coins in Bin: 0 Preview"));
    QVERIFY(!b.data.BinList.contains(d));
}

void TestReportBin::listenerHearsEveryChange()
{
    Bin b;
    QStringList heard;
    // The two callbacks run before and after each change and log the size at that moment.
    b.data.BinList.setListener({[&] { heard << QStringLiteral("before %1").arg(b.data.BinList.size()); },
                                [&] { heard << QStringLiteral("after %1").arg(b.data.BinList.size()); }});
    // EmptyBin on an empty bin makes no change that is heard, and the three coins arrive in one
    // append.
    b.fill(QStringLiteral("a b c"));             // nothing to empty, then one append of three
    // a is current and in the bin, so the click takes it out: 3 to 2.
    BinSymbolClick(b.data, b.list(QStringLiteral("a")), b.coins.value(QStringLiteral("a")));
    MoveBinRow(b.data, 0, 0);                    // refused: nothing heard
    // Removing row 0 takes the size from 2 to 1.
    RemoveBinRows(b.data, 0, 0);
    TakeCoinsOutOfBin(b.data, b.list(QStringLiteral("c9"))); // not in the bin: nothing heard
    QCOMPARE(heard, QStringList({"before 0", "after 3", "before 3", "after 2", "before 2", "after 1"}));
    // Clearing the listener keeps any later change from calling into the lambdas, which hold
    // references to this test's locals.
    b.data.BinList.setListener({});
}

// Coins planned for the bin beforehand go in as appendAll would put them: those not in it yet,
// each once, in order, as one change; a plan that another change of the bin overtook is checked
// against the bin as it is then.
void TestReportBin::plannedAppend_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("planned");
    QTest::addColumn<QString>("meanwhile"); // appended between the plan and its append
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("added");
    QTest::newRow("into an empty bin") << "" << "a b c" << "" << "a b c" << 3;
    QTest::newRow("those in the bin and repeats left out") << "b" << "a b a c" << "" << "b a c" << 2;
    QTest::newRow("the bin changed meanwhile") << "b" << "a c d" << "c" << "b c a d" << 2;
    QTest::newRow("nothing new") << "a b" << "b a" << "" << "a b" << 0;
}

void TestReportBin::plannedAppend()
{
    QFETCH(QString, before);
    QFETCH(QString, planned);
    QFETCH(QString, meanwhile);
    QFETCH(QString, after);
    QFETCH(int, added);
    Bin b;
    b.fill(before);
    // The plan is made against the bin but changes nothing until it is handed to PutCoinsInBin.
    ReportBinAppend plan(b.data.BinList);
    for (tCoinInfo *coin : b.list(planned))
        plan.add(coin);
    QCOMPARE(b.bin(), before); // nothing changes while the plan is made
    // In the "meanwhile" row, c goes in first, so the plan's a and d follow it and its c is left
    // out: b c a d, two added.
    for (tCoinInfo *coin : b.list(meanwhile))
        b.data.BinList.append(coin);
    int changes = 0;
    // Only the before callback counts, so the whole plan is heard as one change, and nothing is
    // heard when nothing is added.
    b.data.BinList.setListener({[&] { ++changes; }, {}});
    QCOMPARE(PutCoinsInBin(b.data, std::move(plan)), added);
    b.data.BinList.setListener({});
    QCOMPARE(b.bin(), after);
    QCOMPARE(changes, added > 0 ? 1 : 0);
    for (tCoinInfo *coin : b.list(QStringLiteral("a b c d c1")))
        QCOMPARE(b.data.BinList.contains(coin), b.data.BinList.coins().contains(coin));
}

void TestReportBin::rowTexts_data()
{
    QTest::addColumn<quint8>("shape");
    QTest::addColumn<QString>("userTitle");
    QTest::addColumn<int>("inventory");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("mint");
    QTest::addColumn<QString>("variety");
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("expected");

    // Three spaces follow the item number and two separate the other fields. The mint "D " is
    // trimmed and joined to the year with "-", and the variety sits in brackets.
    QTest::newRow("variety and grade") << quint8(0) << "" << 12 << 1921 << "D " << "Doubled die" << 6
                                       << "Item #12   1921-D  (Doubled die)  Grade: EF-40";
    // Grade -1 has no title, so "Grade: " ends the line; with no mint, the year stands alone.
    QTest::newRow("no grade: the title left out") << quint8(0) << "" << 7 << 1943 << "S" << "" << -1
                                                  << "Item #7   1943-S  Grade: ";
    // Bank-note grade 13 and coin grade 6 both read EF-40, since the shape selects another title
    // list.
    QTest::newRow("bank note: the note titles") << SeriesCodes::PaperMoneyShape << "" << 3 << 1899 << "" << "" << 13
                                                << "Item #3   1899  Grade: EF-40";
    QTest::newRow("the series' own scale, trimmed") << quint8(0) << "  Nice  " << 5 << 1950 << "" << "" << 6
                                                    << "Item #5   1950  Grade: Nice";
}

void TestReportBin::rowTexts()
{
    QFETCH(quint8, shape);
    QFETCH(QString, userTitle);
    QFETCH(int, grade);
    // A count of 0 leaves only a, b, c and d.
    Bin b(0);
    b.series->info.CoinShape = shape;
    if (!userTitle.isEmpty()) {
        // With GradeScale 2 the title comes from GradeTitles3D[0][2], indexed by grade + 1, so
        // grade 6 sits in slot 7, and "  Nice  " comes back trimmed.
        b.series->info.GradeScale = 2;
        b.data.GradeTitles3D[0][2][static_cast<std::size_t>(grade + 1)] = userTitle;
    }
    tCoinInfo *coin = b.coins.value(QStringLiteral("a"));
    QFETCH(int, inventory);
    QFETCH(int, year);
    QFETCH(QString, mint);
    QFETCH(QString, variety);
    coin->Inventory = inventory;
    coin->Year = year;
    coin->Mint = mint;
    coin->Variety = variety;
    coin->Grade = grade;
    const BinRowTexts texts = binRowTexts(b.data, *coin);
    QCOMPARE(texts.seriesName, QStringLiteral("Lincoln cents"));
    QTEST(texts.details, "expected");
}

void TestReportBin::pictureChoice_data()
{
    QTest::addColumn<QString>("obverse");
    QTest::addColumn<QString>("reverse");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QString>("expected");
    // binPicturePath takes the obverse, then the reverse, then the receipt, treating a path made
    // only of spaces as missing; if all three are blank it returns empty.
    QTest::newRow("blank obverse and reverse: the receipt") << "  " << "" << "r.jpg" << "r.jpg";
    QTest::newRow("the obverse first") << "o.jpg" << "v.jpg" << "r.jpg" << "o.jpg";
    QTest::newRow("the reverse before the receipt") << "" << "v.jpg" << "r.jpg" << "v.jpg";
    QTest::newRow("all blank: none, the empty panel") << " " << "" << "   " << "";
}

void TestReportBin::pictureChoice()
{
    tCoinInfo coin;
    QFETCH(QString, obverse);
    QFETCH(QString, reverse);
    QFETCH(QString, receipt);
    coin.Obverse = obverse;
    coin.Reverse = reverse;
    coin.Receipt = receipt;
    QTEST(binPicturePath(coin), "expected");
}

void TestReportBin::buttonPanel()
{
    // Buttons are 8 pixels apart. The middle one starts at (400 − 120 − 8) / 2 = 136, and the
    // others sit one button plus the gap (128) to either side, at 8 and 264.
    QCOMPARE(binButtonLefts(400, 120), (std::array<int, 3>{8, 136, 264}));
    // "Remove from bin" stays centred however wide the panel is.
    const std::array<int, 3> wide = binButtonLefts(1000, 150);
    // For 1000 and 150 the middle one starts at 421, and the step is 150 + 8 = 158.
    QCOMPARE(wide[1], (1000 - 150 - 8) / 2);
    QCOMPARE(wide[2] - wide[1], 158);
    QCOMPARE(wide[1] - wide[0], 158);
}

// Runs without a GUI application, since the bin is tested without widgets.
QTEST_GUILESS_MAIN(TestReportBin)
#include "test_report_bin.moc"
