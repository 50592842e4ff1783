// The series tree's rules without a view: the picture table, the second line of a node, which
// drops are allowed, moving a series with its entry counts, and what a selection makes current.
#include "catalogue/series_selection.h"
#include "catalogue/series_tree_logic.h"
#include "collection/main_data.h"
#include "series_fixture.h"

#include <QtTest>

// Declaring both enums as metatypes lets QTest use them as data columns and lets QFETCH read them
// back.
Q_DECLARE_METATYPE(SeriesPlace)
Q_DECLARE_METATYPE(DropPlace)

class TestSeriesTree : public QObject
{
    Q_OBJECT

private slots:
    // The picture depends on place, open state, series number, shape and the alternate set;
    // 4999999 and 5000000 sit on either side of where a number starts giving user pictures.
    void pictureByTable_data()
    {
        QTest::addColumn<SeriesPlace>("place");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<int>("picture");

        const auto root = SeriesPlace::Root;
        const auto branch = SeriesPlace::Branch;
        const auto leaf = SeriesPlace::Leaf;
        // The root shows 2 whether open or closed, and even with a number from 5000000 up; only
        // the alternate set changes it, to 28.
        QTest::newRow("root") << root << true << 1 << 0 << false << 2;
        QTest::newRow("root with a user number") << root << false << 5000000 << 0 << false << 2;
        QTest::newRow("root, alternate set") << root << true << 1 << 0 << true << 28;
        // A standard folder shows 1 when open and 10 when closed; from 5000000 up it shows the
        // user folder, 15 when open and 16 when closed.
        QTest::newRow("open folder") << branch << true << 4999999 << 0 << false << 1;
        QTest::newRow("closed folder") << branch << false << 100 << 0 << false << 10;
        QTest::newRow("open user folder") << branch << true << 5000000 << 0 << false << 15;
        QTest::newRow("closed user folder") << branch << false << 5000000 << 0 << false << 16;
        // In the alternate set, folders show 29 when open and 30 when closed; the user number on
        // one and shape 5 on the other make no difference here.
        QTest::newRow("open folder, alternate set") << branch << true << 5000000 << 0 << true << 29;
        QTest::newRow("closed folder, alternate set") << branch << false << 100 << 5 << true << 30;
        // Series show 0 and user series 14; without the alternate set, shape 5 also keeps 0.
        QTest::newRow("series") << leaf << false << 4999999 << 0 << false << 0;
        QTest::newRow("user series") << leaf << false << 5000000 << 0 << false << 14;
        QTest::newRow("bank notes keep the series picture") << leaf << false << 100 << 5 << false << 0;
        // In the alternate set, series show 31 and user series 32, while shape 5 gives 55 even for
        // a user number marked open.
        QTest::newRow("series, alternate set") << leaf << false << 4999999 << 0 << true << 31;
        QTest::newRow("user series, alternate set") << leaf << false << 5000000 << 3 << true << 32;
        QTest::newRow("bank notes, alternate set") << leaf << false << 100 << 5 << true << 55;
        QTest::newRow("user bank notes, alternate set") << leaf << true << 7000000 << 5 << true << 55;
    }

    void pictureByTable()
    {
        QFETCH(SeriesPlace, place);
        QFETCH(bool, expanded);
        QFETCH(int, number);
        QFETCH(int, shape);
        QFETCH(bool, alternate);
        QFETCH(int, picture);
        // Only the number and shape are set; every other field keeps its default.
        tnodeinfo info;
        info.CoinType = number;
        info.CoinShape = static_cast<quint8>(shape);
        QCOMPARE(SeriesPicture(place, expanded, info, alternate), picture);
    }

    // The place comes from the node: the root stays the root with sub-series, and a folder
    // is open or closed by its own state.
    void pictureFollowsTheNode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<int>("picture");
        QTest::newRow("root with sub-series") << "root" << true << 2;
        QTest::newRow("closed folder") << "A" << false << 10;
        // A gets the table's folder pictures, 10 closed and 1 open, while A2 gets the series
        // picture 0 because it has no sub-series.
        QTest::newRow("open folder") << "A" << true << 1;
        QTest::newRow("series without sub-series, even marked open") << "A2" << true << 0;
    }

    void pictureFollowsTheNode()
    {
        QFETCH(QString, name);
        QFETCH(bool, expanded);
        QFETCH(int, picture);
        SeriesTree tree;
        const NamedTree named = buildNamedTree(tree);
        SeriesNode *node = named[name];
        node->expanded = expanded;
        // Both indexes start at -1, so the checks prove that setSeriesPicture wrote the plain and
        // the selected picture alike.
        node->imageIndex = node->selectedIndex = -1;
        setSeriesPicture(*node, false);
        QCOMPARE(node->imageIndex, picture);
        QCOMPARE(node->selectedIndex, picture);
    }

    // The tree is built with the standard set and then repainted with the alternate one: the open
    // A takes 29, the closed B 30, and the leaves A2 and C 31, C's selected picture included.
    void switchingTheSetRepaintsEveryNode()
    {
        SeriesTree tree;
        const NamedTree named = buildNamedTree(tree, false);
        named["A"]->expanded = true;
        setAllSeriesPictures(tree, true);
        QCOMPARE(named["root"]->imageIndex, 28);
        QCOMPARE(named["A"]->imageIndex, 29);
        QCOMPARE(named["B"]->imageIndex, 30);
        QCOMPARE(named["A2"]->imageIndex, 31);
        QCOMPARE(named["C"]->selectedIndex, 31);
    }

    void secondLine_data()
    {
        QTest::addColumn<QList<int>>("years"); // of the series' loaded price entries
        QTest::addColumn<int>("entryCount");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("hasPrices");
        // The current year is 2024 throughout.
        QTest::newRow("empty series") << QList<int>{} << 0 << "0 entries" << false;
        // Years of 0 or below are skipped, and when no year is left the line shows only the count;
        // hasPrices is still true because those entries exist.
        QTest::newRow("years all 0 or below show only the count") << QList<int>{0, -3, 0} << 3 << "3 entries" << true;
        // One distinct year shows as "(year)"; 1 takes the singular "entry", and the other counts
        // here take "entries".
        QTest::newRow("one entry") << QList<int>{1995} << 1 << "(1995) 1 entry" << true;
        QTest::newRow("1995 to 1995") << QList<int>{1995, 1995} << 2 << "(1995) 2 entries" << true;
        // A range whose highest year is the current year is left open, as in "(1995-)".
        QTest::newRow("1995 to the current year") << QList<int>{2024, 1995, 2000} << 7 << "(1995-) 7 entries" << true;
        // Otherwise the range runs from the lowest year to the highest, and a 0 in the list
        // neither starts nor ends it, giving "(1980-1990)".
        QTest::newRow("1995 to 2001") << QList<int>{2001, 1995} << 12 << "(1995-2001) 12 entries" << true;
        QTest::newRow("a year 0 does not start the range") << QList<int>{0, 1990, 1980} << 5 << "(1980-1990) 5 entries"
                                                            << true;
        // A single year wins over the open end even when it is the current year, so 2024 alone
        // gives "(2024)", not "(2024-)".
        QTest::newRow("only the current year") << QList<int>{2024} << 0 << "(2024) 0 entries" << true;
    }

    void secondLine()
    {
        QFETCH(QList<int>, years);
        QFETCH(int, entryCount);
        QFETCH(QString, line);
        QFETCH(bool, hasPrices);
        // Entries of series 99 and 101 placed around those of 100 check that rebuild keeps the
        // series apart, since 101's 2030 would otherwise stretch the range.
        std::vector<std::unique_ptr<tPriceInfo>> prices;
        const auto add = [&prices](qint32 coinType, qint32 year) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = coinType;
            entry->Year = year;
            prices.push_back(std::move(entry));
        };
        // Entries of other series around them must not count.
        add(99, 1850);
        for (int year : years) {
            add(100, year);
            add(101, 2030);
        }
        SeriesPriceSummary summary;
        summary.rebuild(prices);
        // The current year is passed in rather than read from the clock, so 2024 holds for every
        // row.
        QCOMPARE(seriesSecondLine(summary.years(100), entryCount, 2024), line);
        QCOMPARE(summary.years(100).entries > 0, hasPrices);
    }

    void dropRules_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        // Allowed drops: onto a sibling, another folder's series, the root, and the dragged node's
        // own parent.
        QTest::newRow("on a sibling") << "A1" << "A2" << true;
        QTest::newRow("on another folder's series") << "A1" << "B1" << true;
        QTest::newRow("on the root") << "A2" << "root" << true;
        QTest::newRow("on its own parent") << "A1" << "A" << true;
        // Refused: the node itself, any of its sub-series, a node with the same number (A1 and C
        // both hold 11), and the root as the dragged node.
        QTest::newRow("on itself") << "A1" << "A1" << false;
        QTest::newRow("on its own sub-series") << "A" << "A1a" << false;
        QTest::newRow("on a node with the same number") << "A1" << "C" << false;
        QTest::newRow("the root, anywhere") << "root" << "B1" << false;
        // The empty name is not in the fixture, so named[""] returns nullptr, which stands for a
        // drop outside any node.
        QTest::newRow("outside any node") << "A1" << "" << false;
    }

    void dropRules()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        SeriesTree tree;
        const NamedTree named = buildNamedTree(tree);
        QCOMPARE(canDropSeries(named[dragged], named[target]), allowed);
    }

    void dropOnTheRootNeedsNoQuestion()
    {
        SeriesTree tree;
        const NamedTree named = buildNamedTree(tree);
        // Only a drop on the root skips the question; a drop on the folder B asks one.
        QVERIFY(!dropNeedsQuestion(*named["root"]));
        QVERIFY(dropNeedsQuestion(*named["B"]));
    }

    // Each row gives the shape and the pre-order counts after the move, plus the pictures of A, B
    // and B1, the nodes a move can turn between folder and series.
    void moveKeepsTheBooks_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<DropPlace>("place");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("pictures"); // of the nodes whose picture a move can change

        // Before the move: root(A(A1(A1a) A2) B(B1) C), root=10 A=9 A1=5 A1a=3 A2=4 B=1 B1=1 C=0.
        QTest::newRow("before a sibling") << "A2" << "A1" << DropPlace::Before << "root(A(A2 A1(A1a)) B(B1) C)"
                                          << "root=10 A=9 A2=4 A1=5 A1a=3 B=1 B1=1 C=0" << "A=10 B=10 B1=0";
        // Reordering A's sub-series, either before or after, leaves every count and picture as it
        // was.
        QTest::newRow("after the last sub-series appends it")
            << "A1" << "A2" << DropPlace::After << "root(A(A2 A1(A1a)) B(B1) C)"
            << "root=10 A=9 A2=4 A1=5 A1a=3 B=1 B1=1 C=0" << "A=10 B=10 B1=0";
        // After A, which has a next sibling, C lands between A and B rather than at the end.
        QTest::newRow("after a series with a next sibling")
            << "C" << "A" << DropPlace::After << "root(A(A1(A1a) A2) C B(B1))"
            << "root=10 A=9 A1=5 A1a=3 A2=4 C=0 B=1 B1=1" << "A=10 B=10 B1=0";
        // Moving A1 with its 5 entries from A to B gives A 9 - 5 = 4 and B 1 + 5 = 6, while the
        // root keeps 10.
        QTest::newRow("under another folder") << "A1" << "B" << DropPlace::Under << "root(A(A2) B(B1 A1(A1a)) C)"
                                              << "root=10 A=4 A2=4 B=6 B1=1 A1=5 A1a=3 C=0" << "A=10 B=10 B1=0";
        // A1a's 3 entries leave A1 (5 - 3 = 2) and A (9 - 3 = 6) and join B (1 + 3 = 4).
        QTest::newRow("before a series of another folder")
            << "A1a" << "B1" << DropPlace::Before << "root(A(A1 A2) B(A1a B1) C)"
            << "root=10 A=6 A1=2 A2=4 B=4 A1a=3 B1=1 C=0" << "A=10 B=10 B1=0";
        // B1 gains A2, turns from series picture 0 into closed folder 10, and its count becomes 1
        // + 4 = 5.
        QTest::newRow("under a series makes it a folder")
            << "A2" << "B1" << DropPlace::Under << "root(A(A1(A1a)) B(B1(A2)) C)"
            << "root=10 A=5 A1=5 A1a=3 B=5 B1=5 A2=4 C=0" << "A=10 B=10 B1=10";
        // B gives up its only sub-series, drops to 0 entries and takes the series picture 0.
        QTest::newRow("a folder left empty becomes a series")
            << "B1" << "A" << DropPlace::Under << "root(A(A1(A1a) A2 B1) B C)"
            << "root=10 A=10 A1=5 A1a=3 A2=4 B1=1 B=0 C=0" << "A=10 B=0 B1=0";
        QTest::newRow("a folder with its sub-series") << "A" << "root" << DropPlace::Under << "root(B(B1) C A(A1(A1a) A2))"
                                                      << "root=10 B=1 B1=1 C=0 A=9 A1=5 A1a=3 A2=4" << "A=10 B=10 B1=0";
        QTest::newRow("refused: into its own sub-series")
            << "A" << "A1a" << DropPlace::Under << "root(A(A1(A1a) A2) B(B1) C)"
            << "root=10 A=9 A1=5 A1a=3 A2=4 B=1 B1=1 C=0" << "A=10 B=10 B1=0";
        QTest::newRow("refused: beside the root") << "A2" << "root" << DropPlace::Before << "root(A(A1(A1a) A2) B(B1) C)"
                                                  << "root=10 A=9 A1=5 A1a=3 A2=4 B=1 B1=1 C=0" << "A=10 B=10 B1=0";
    }

    void moveKeepsTheBooks()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(DropPlace, place);
        QFETCH(QString, shape);
        QFETCH(QString, counts);
        QFETCH(QString, pictures);
        SeriesTree tree;
        const NamedTree named = buildNamedTree(tree);
        // Rows whose names start with "refused" expect moveSeries to return false and leave the
        // tree exactly as built.
        const bool refused = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("refused"));

        // The last argument picks the picture set: false gives the standard pictures in the rows,
        // and true gives alternate ones such as the 31 in openFolderLeftEmptyIsClosed.
        QCOMPARE(moveSeries(*named[dragged], *named[target], place, false), !refused);
        QCOMPARE(treeShape(tree), shape);
        QCOMPARE(entryCounts(tree), counts);
        QStringList shown;
        for (const char *name : {"A", "B", "B1"})
            shown << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(named[QLatin1String(name)]->imageIndex);
        QCOMPARE(shown.join(QLatin1Char(' ')), pictures);
        // A move never adds or drops a node, so all 8 remain.
        QCOMPARE(tree.nodeCount(), 8);
        // Every node still knows its place among its siblings.
        tree.forEachPreOrder([](SeriesNode *node) {
            // Each child's row() must lead back to itself through its parent, which fails if a
            // move leaves stale positions.
            if (node->parent())
                QCOMPARE(node->parent()->child(node->row()), node);
        });
    }

    // Moving B's only sub-series leaves the open B empty, so B is closed and, with the alternate
    // set, gets the series picture 31.
    void openFolderLeftEmptyIsClosed()
    {
        SeriesTree tree;
        const NamedTree named = buildNamedTree(tree);
        named["B"]->expanded = true;
        QVERIFY(moveSeries(*named["B1"], *named["A"], DropPlace::Under, true));
        QVERIFY(!named["B"]->expanded);
        QCOMPARE(named["B"]->imageIndex, 31);
    }

    // Sizes are tried from start downward one point at a time until one fits. If none fits by the
    // floor, the floor is returned, and a start below the floor gives the floor.
    void largestFittingSize_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("floor");
        QTest::addColumn<int>("largestThatFits"); // 0: nothing fits
        QTest::addColumn<int>("size");
        QTest::newRow("fits at once") << 18 << 8 << 30 << 18;
        QTest::newRow("lowered a point at a time") << 18 << 8 << 12 << 12;
        QTest::newRow("fits only at the floor") << 11 << 6 << 6 << 6;
        QTest::newRow("nothing fits: stops at the floor") << 11 << 6 << 0 << 6;
        QTest::newRow("a start below the floor") << 4 << 6 << 0 << 6;
    }

    void largestFittingSize()
    {
        QFETCH(int, start);
        QFETCH(int, floor);
        QFETCH(int, largestThatFits);
        QFETCH(int, size);
        int tried = 0;
        // The global qualifier reaches the free function, which this slot's own name hides.
        const int found = ::largestFittingSize(start, floor, [&](int points) {
            ++tried;
            return points <= largestThatFits;
        });
        QCOMPARE(found, size);
        // The number of trials stays within start - floor + 1, for example 7 for 18 down to 12;
        // with start 4 and floor 6, at most one trial is made.
        QVERIFY(tried <= std::max(1, start - floor + 1));
    }

    void escapeAmpersands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no ampersand") << "Canada" << "Canada";
        QTest::newRow("one") << "Bosnia & Herzegovina" << "Bosnia && Herzegovina";
        // Every ampersand is doubled, including ones already doubled, so "A&&B&" becomes
        // "A&&&&B&&"; Qt reads a single ampersand in a caption as a shortcut marker.
        QTest::newRow("doubled already") << "A&&B&" << "A&&&&B&&";
    }

    void escapeAmpersands()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QCOMPARE(EscapeAmpersands(text), caption);
    }

    // The built-in coin scale has 34 grades, starting with "G-4" at grade 0; shape 5 takes the 30
    // note titles, starting with "Poor1".
    void gradeList_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("firstGrade");
        // User scale 1 of coins holds "  Fair " at grade 2 and "Choice" at grade 30; scale 2 is empty.
        QTest::newRow("built-in coin scale") << 0 << 0 << 34 << "G-4" << 0;
        QTest::newRow("bank notes use the note titles") << 5 << 0 << 30 << "Poor1" << 0;
        // User scale 1 keeps only its non-blank titles, trimmed, so "  Fair " at grade 2 and
        // "Choice" give 2 entries, while the blank title at grade 5 is left out.
        QTest::newRow("a user scale: blanks left out, titles trimmed") << 0 << 1 << 2 << "Fair" << 2;
        // A user scale with no titles falls back to the built-in list; shape 5 also falls back
        // here because titles exist only under first index 0.
        QTest::newRow("a user scale without titles gives the built-in one") << 0 << 2 << 34 << "G-4" << 0;
        QTest::newRow("bank notes on an empty user scale") << 5 << 1 << 30 << "Poor1" << 0;
    }

    void gradeList()
    {
        QFETCH(int, shape);
        QFETCH(int, scale);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(int, firstGrade);
        MainData data;
        // A title is stored one place above its grade, so grade 2 sits at index 3.
        data.GradeTitles3D[0][1][2 + 1] = QStringLiteral("  Fair ");
        data.GradeTitles3D[0][1][30 + 1] = QStringLiteral("Choice");
        data.GradeTitles3D[0][1][5 + 1] = QStringLiteral("   ");
        tnodeinfo series;
        series.CoinShape = static_cast<quint8>(shape);
        series.GradeScale = static_cast<quint8>(scale);
        fillCurrGradeList(data, series);
        QCOMPARE(data.CurrGradeList.size(), count);
        QCOMPARE(data.CurrGradeList.first().title, first);
        QCOMPARE(data.CurrGradeList.first().grade, firstGrade);
    }

    // A coin is shown when any ticked box matches a nonzero count of it, and a coin whose counts
    // are all zero is shown in every row; coins of other series are neither shown nor counted as
    // hidden.
    void coinList_data()
    {
        QTest::addColumn<QList<bool>>("boxes"); // Have, Need, Sell, Sold
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("hidden");
        // Coins of series 100 by their counts (have/need/sell/sold): a 1/0/0/0, b 0/1/0/0,
        // c 0/0/1/1, d 0/0/0/0; e belongs to series 200.
        QTest::newRow("every box ticked") << QList<bool>{true, true, true, true} << "a b c d" << 0;
        QTest::newRow("no box ticked: only coins without counts") << QList<bool>{false, false, false, false} << "d"
                                                                  << 3;
        QTest::newRow("Have only") << QList<bool>{true, false, false, false} << "a d" << 2;
        // c has both Sell and Sold, so ticking Sold alone is enough to show it.
        QTest::newRow("one count of several is enough") << QList<bool>{false, false, false, true} << "c d" << 2;
    }

    void coinList()
    {
        QFETCH(QList<bool>, boxes);
        QFETCH(QString, shown);
        QFETCH(int, hidden);
        MainData data;
        const auto add = [&data](const char *name, qint32 coinType, int have, int need, int sell, int sold) {
            auto coin = std::make_unique<tCoinInfo>();
            coin->Comment = QString::fromLatin1(name);
            coin->CoinType = coinType;
            coin->Have = have;
            coin->Need = need;
            coin->Sell = sell;
            coin->Sold = sold;
            data.CoinList.push_back(std::move(coin));
        };
        add("a", 100, 1, 0, 0, 0);
        add("e", 200, 1, 1, 1, 1);
        add("b", 100, 0, 1, 0, 0);
        add("c", 100, 0, 0, 1, 1);
        add("d", 100, 0, 0, 0, 0);
        const CoinViewBoxes view{boxes[0], boxes[1], boxes[2], boxes[3]};
        // The return value counts hidden coins of series 100 only: with no box ticked, a, b and c
        // are hidden and e is not counted.
        QCOMPARE(fillCurrCoinList(data, 100, view), hidden);
        QStringList names;
        for (const tCoinInfo *coin : data.CurrCoinList)
            names << coin->Comment;
        QCOMPARE(names.join(QLatin1Char(' ')), shown);
    }

    void priceListKeepsListOrder()
    {
        MainData data;
        for (qint32 coinType : {100, 200, 100, 300, 100}) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = coinType;
            // Each entry's Year holds its position in PriceList, so the kept entries at 0, 2 and 4
            // show that list order survives.
            entry->Year = static_cast<qint32>(data.PriceList.size());
            data.PriceList.push_back(std::move(entry));
        }
        fillCurrPriceList(data, 100);
        QCOMPARE(data.CurrPriceList.size(), 3);
        QCOMPARE(data.CurrPriceList[0]->Year, 0);
        QCOMPARE(data.CurrPriceList[1]->Year, 2);
        QCOMPARE(data.CurrPriceList[2]->Year, 4);
        // A series with no price entries gives an empty list, replacing the earlier result.
        fillCurrPriceList(data, 999);
        QVERIFY(data.CurrPriceList.isEmpty());
    }
};

// No widgets are needed here, so a core application is enough, unlike the clipboard tests.
QTEST_GUILESS_MAIN(TestSeriesTree)
#include "test_series_tree.moc"
