// The data of the seven graphs and the settings beside them, without a chart.
#include "collection/main_data.h"
#include "output/graph_view.h"
#include "output/graphs.h"
#include "test_collection.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

// Checks the graph layer without drawing anything: BuildGraphData for each graph index (0 and 1
// grade bars, 2 grade pie, 3 and 4 pies of the grading-service and storage texts, 5 the splatter
// points, 6 the price lines), plus the 3D slider mappings, axis labels, panel layout and
// background list. GraphFixture builds a small series tree in a MainData and adds coins and price
// entries to it. referenceWalk and referenceCategories recount random data independently so the
// builder's subtree walk and text folding can be compared against them. Each test slot builds its
// own data, so no state passes between tests.
Q_DECLARE_METATYPE(GraphRgb)

namespace {

// Entire (1) with USA (10) and, below it, Cents (11); Canada (20) beside USA.
struct GraphFixture {
    // Owns the coin and price lists that every fixture helper appends to; the four node pointers
    // below come from addSeries on this object.
    MainData data;
    SeriesNode *entire = nullptr;
    SeriesNode *usa = nullptr;
    SeriesNode *cents = nullptr;
    SeriesNode *canada = nullptr;

    // Parents are created before their children because each addSeries call takes the parent node;
    // the numbers are the series numbers that coins and price entries match on.
    GraphFixture()
    {
        entire = addSeries(data, nullptr, QStringLiteral("Entire"), 1);
        usa = addSeries(data, entire, QStringLiteral("USA"), 10);
        cents = addSeries(data, usa, QStringLiteral("Cents"), 11);
        canada = addSeries(data, entire, QStringLiteral("Canada"), 20);
    }
    // The coin takes the node's series number and folder, so it falls inside any subtree holding
    // that node. The returned reference stays valid after later calls because CoinList holds
    // unique_ptrs, and growing the vector moves pointers, not coins; the categories test relies on
    // this when it writes texts into each returned coin.
    tCoinInfo &coin(SeriesNode *node, qint32 year, int grade, qint32 have = 1)
    {
        auto info = std::make_unique<tCoinInfo>();
        info->CoinType = node->info.CoinType;
        info->Folder = node;
        info->Year = year;
        info->Grade = grade;
        info->Have = have;
        data.CoinList.push_back(std::move(info));
        return *data.CoinList.back();
    }
    // Values as "grade:amount" pairs, a whole-number amount below 0 a value code; others n/a (-5).
    tPriceInfo &entry(qint32 year, std::initializer_list<std::pair<int, double>> values)
    {
        // Every grade starts as the n/a code, so grades not listed read as n/a. Entries always
        // belong to the Cents series, and each grade must index inside Value.
        auto info = std::make_unique<tPriceInfo>();
        info->CoinType = cents->info.CoinType;
        info->Year = year;
        info->Value.fill(Currency::fromUnits(-5));
        for (const auto &[grade, amount] : values)
            info->Value[static_cast<std::size_t>(grade)] = Currency::fromDouble(amount);
        data.PriceList.push_back(std::move(info));
        // The entry is owned by PriceList, and CurrPriceList gets a raw pointer to that same
        // object, which stays valid for the fixture's lifetime.
        data.CurrPriceList.append(data.PriceList.back().get());
        return *data.PriceList.back();
    }
};

// The graphs' counts as they were first written: the subtree's coins gathered node by node in
// pre-order from a grouping by series number, then each category text folded as it is met.
std::vector<const tCoinInfo *> referenceWalk(const MainData &data, const SeriesNode *selected)
{
    // Groups coins by series number, keeping list order within a group. Coins are matched by
    // number alone, not by Folder, so a number carried by two nodes in the subtree yields its
    // coins once per node.
    QHash<qint32, std::vector<const tCoinInfo *>> bySeries;
    for (const auto &coin : data.CoinList)
        bySeries[coin->CoinType].push_back(coin.get());
    std::vector<const tCoinInfo *> walked;
    // Explicit stack: children are pushed last to first so that child 0 pops next, giving
    // pre-order. For Entire the pops run Entire, USA, Cents, Canada.
    std::vector<const SeriesNode *> pending{selected};
    while (!pending.empty()) {
        const SeriesNode *node = pending.back();
        pending.pop_back();
        const auto found = bySeries.constFind(node->info.CoinType);
        if (found != bySeries.cend())
            walked.insert(walked.end(), found->begin(), found->end());
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back(node->child(row));
    }
    return walked;
}

// Categories are keyed by the case-folded trimmed text but labelled with the trimmed text of the
// first coin met. For "Alpha" then "alpha ", both fold to "alpha", giving one item labelled
// "Alpha" with count 2. Blank text takes emptyName. Colours follow first-appearance order and wrap
// after 23.
std::vector<GraphItem> referenceCategories(const std::vector<const tCoinInfo *> &walked, bool byService,
                                           const QString &emptyName)
{
    std::vector<GraphItem> categories;
    QHash<QString, std::size_t> positions;
    for (const tCoinInfo *coin : walked) {
        const QString text = (byService ? coin->Gradedby : coin->Stored).trimmed();
        const QString folded = text.toCaseFolded();
        const auto found = positions.constFind(folded);
        if (found != positions.cend()) {
            // The hash value is the item's index in categories, so a repeat only bumps that item's
            // count.
            ++categories[*found].count;
            continue;
        }
        positions.insert(folded, categories.size());
        categories.push_back({text.isEmpty() ? emptyName : text, 1, GraphColors()[categories.size() % 23]});
    }
    return categories;
}

// Copies the points into a QList so whole sequences can be compared with QCOMPARE.
QList<GraphPoint> pointList(const std::vector<GraphPoint> &points)
{
    return QList<GraphPoint>(points.begin(), points.end());
}

} // namespace

// QTest runs the private slots in declaration order, and each name_data slot supplies the rows for
// the slot of the same name.
class TestGraphs : public QObject
{
    Q_OBJECT

private slots:
    void proofCoinInEveryGraph();
    void recordsCountedNotPieces();
    void subtreeWalkedInPreOrder();
    void noSelectedSeries();
    void categories_data();
    void categories();
    void sameAsPerNodeWalk();
    void priceLines();
    void sliderMappings_data();
    void sliderMappings();
    void startingViewSurvivesTheSliders();
    void sliderRows();
    void axisLabels_data();
    void axisLabels();
    void layout();
    void backgrounds();
};

void TestGraphs::proofCoinInEveryGraph()
{
    GraphFixture f;
    // Grade 23 is the first proof grade, PF60, and the coin sits two levels below the selected
    // Entire node.
    f.coin(f.cents, 1990, 23);

    // The proof bars always list all 11 proof grades, so PF70 appears with count 0. The pie lists
    // only grades that have coins, with a colour different from the bar's, and its title drops the
    // coinage line.
    const GraphData bars = BuildGraphData(f.data, f.entire, 1);
    QCOMPARE(bars.items.size(), 11u);
    QCOMPARE(bars.items[0], (GraphItem{QStringLiteral("PF60"), 1, {255, 0, 0}}));
    QCOMPARE(bars.items[10], (GraphItem{QStringLiteral("PF70"), 0, {239, 239, 136}}));
    QCOMPARE(bars.title, (QStringList{QStringLiteral("Entire"), QStringLiteral("Proof coinage")}));

    const GraphData pie = BuildGraphData(f.data, f.entire, 2);
    QCOMPARE(pie.kind, GraphKind::Pie);
    QCOMPARE(pie.items, (std::vector<GraphItem>{{QStringLiteral("PF60"), 1, {239, 136, 136}}}));
    QCOMPARE(pie.title, QStringList{QStringLiteral("Entire")});

    // Proof grades give no splatter points, and the splatter graph hides its legend.
    const GraphData splatter = BuildGraphData(f.data, f.entire, 5);
    QVERIFY(splatter.points.empty());
    QVERIFY(!splatter.legendVisible);
}

void TestGraphs::recordsCountedNotPieces()
{
    GraphFixture f;
    // Have is ignored. The Have 5 coin and the Have 0 coin each add one to MS65, giving 2. Grade
    // -1 is left out, while grade 0 counts as G4, so the total is 3.
    f.coin(f.cents, 1990, 17, 5);
    f.coin(f.usa, 1991, 17, 0);
    f.coin(f.cents, 1992, -1, 3); // ungraded
    f.coin(f.cents, 1993, 0);

    const GraphData graph = BuildGraphData(f.data, f.usa, 0);
    QCOMPARE(graph.kind, GraphKind::Bars);
    QCOMPARE(graph.items.size(), 23u);
    QCOMPARE(graph.items[17], (GraphItem{QStringLiteral("MS65"), 2, {0, 0, 187}}));
    QCOMPARE(graph.items[0], (GraphItem{QStringLiteral("G4"), 1, {255, 0, 0}}));
    QCOMPARE(graph.items[22], (GraphItem{QStringLiteral("MS70"), 0, {255, 136, 0}}));
    int total = 0;
    for (const auto &bar : graph.items)
        total += bar.count;
    QCOMPARE(total, 3);
    QCOMPARE(graph.title, (QStringList{QStringLiteral("USA"), QStringLiteral("Circulation coinage")}));

    // The pie keeps only non-zero grades, in grade order.
    const GraphData pie = BuildGraphData(f.data, f.usa, 2);
    QCOMPARE(pie.items, (std::vector<GraphItem>{{QStringLiteral("G4"), 1, {255, 0, 0}},
                                                {QStringLiteral("MS65"), 2, {0, 0, 187}}}));
}

void TestGraphs::subtreeWalkedInPreOrder()
{
    GraphFixture f;
    f.coin(f.cents, 2001, 3);
    f.coin(f.canada, 2002, 4);
    f.coin(f.usa, 2003, 5);
    f.coin(f.cents, 2004, 6);
    f.coin(f.entire, 2005, 7);

    // A node's coins before its children's, each node's in list order.
    QCOMPARE(pointList(BuildGraphData(f.data, f.entire, 5).points),
             (QList<GraphPoint>{{2005, 7}, {2003, 5}, {2001, 3}, {2004, 6}, {2002, 4}}));
    // Selecting USA drops the coins of Entire and Canada, which lie outside its subtree.
    QCOMPARE(pointList(BuildGraphData(f.data, f.usa, 5).points),
             (QList<GraphPoint>{{2003, 5}, {2001, 3}, {2004, 6}}));
}

void TestGraphs::noSelectedSeries()
{
    GraphFixture f;
    f.coin(f.cents, 2001, 3);
    // The price entry gives graph 6 data that it must still ignore when nothing is selected.
    f.entry(2001, {{2, 1.0}});
    // The bars may still list their grades, but every count must be 0, and no graph may carry a
    // title, points or line points.
    for (int index = 0; index < kGraphCount; ++index) {
        const GraphData graph = BuildGraphData(f.data, nullptr, index);
        QVERIFY2(graph.title.isEmpty(), qPrintable(QString::number(index)));
        QVERIFY(graph.points.empty());
        for (const auto &item : graph.items)
            QCOMPARE(item.count, 0);
        for (const auto &line : graph.lines)
            QVERIFY(line.points.empty());
    }
}

void TestGraphs::categories_data()
{
    QTest::addColumn<int>("graph");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("counts");

    // Graph 3 reads Gradedby and graph 4 reads Stored. Here "" and "  " both trim to empty and
    // merge into one Uncertified item of 2, after Alpha's 2.
    QTest::newRow("services folded and blank ones uncertified")
        << 3 << QStringList{"Alpha", "alpha ", "", "Beta", "  "} << QStringList{"Alpha", "Uncertified", "Beta"}
        << QList<int>{2, 2, 1};
    QTest::newRow("named as first met") << 3 << QStringList{" beta", "BETA", "Beta"} << QStringList{"beta"}
                                        << QList<int>{3};
    // A typed "Uncertified" folds to a different key from the blank text, so two items share the
    // same label.
    QTest::newRow("typed uncertified kept apart from blank")
        << 3 << QStringList{"Uncertified", ""} << QStringList{"Uncertified", "Uncertified"} << QList<int>{1, 1};
    QTest::newRow("blank storage unspecified")
        << 4 << QStringList{"", "Safe", "safe"} << QStringList{"Unspecified", "Safe"} << QList<int>{1, 2};
}

void TestGraphs::categories()
{
    QFETCH(int, graph);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, counts);

    GraphFixture f;
    for (const QString &text : texts) {
        tCoinInfo &coin = f.coin(f.cents, 2000, -1); // graded or not, every coin counts here
        (graph == 3 ? coin.Gradedby : coin.Stored) = text;
    }
    // Canada lies outside the selected USA subtree, so "Outside" must never become a category.
    f.coin(f.canada, 2000, 1).Gradedby = QStringLiteral("Outside");

    const GraphData pie = BuildGraphData(f.data, f.usa, graph);
    QCOMPARE(static_cast<qsizetype>(pie.items.size()), names.size());
    for (std::size_t i = 0; i < pie.items.size(); ++i) {
        QCOMPARE(pie.items[i].label, names[static_cast<qsizetype>(i)]);
        QCOMPARE(pie.items[i].count, counts[static_cast<qsizetype>(i)]);
        // Colours are taken from GraphColors by each category's position in the result.
        QCOMPARE(pie.items[i].color, GraphColors()[i]);
    }
}

void TestGraphs::sameAsPerNodeWalk()
{
    // Series numbers repeated on two nodes, coins of a series scattered through the list, coins
    // of numbers on no node, and texts that differ in case, in blanks, or only in being a
    // copy of their own or shared with other coins.
    QRandomGenerator rng(20261213);
    MainData data;
    std::vector<SeriesNode *> nodes{addSeries(data, nullptr, QStringLiteral("Top"), 1)};
    // Each new node hangs under a random existing node. One in four reuses an existing node's
    // number; the rest get 2 + i.
    for (int i = 0; i < 40; ++i) {
        SeriesNode *parent = nodes[rng.bounded(int(nodes.size()))];
        const qint32 number = rng.bounded(4) == 0 ? nodes[rng.bounded(int(nodes.size()))]->info.CoinType : 2 + i;
        nodes.push_back(addSeries(data, parent, QStringLiteral("S%1").arg(i), number));
    }
    const QStringList places{QStringLiteral("Album 1"), QStringLiteral("album 1 "), QStringLiteral(" ALBUM 1"),
                             QStringLiteral("Safe"), QString(), QStringLiteral("  "), QStringLiteral("Box 2")};
    for (int i = 0; i < 600; ++i) {
        auto coin = std::make_unique<tCoinInfo>();
        // Numbers run from 1 to 50, so some match no node, while a reused number matches several
        // nodes.
        coin->CoinType = 1 + rng.bounded(50);
        coin->Year = 1900 + rng.bounded(100);
        // Grades from -3 to 36 cover ungraded values, circulation grades 0 to 22, proof grades 23
        // to 33, and values past the proof range.
        coin->Grade = rng.bounded(40) - 3;
        coin->Stored = places[rng.bounded(int(places.size()))];
        if (rng.bounded(3) == 0)
            coin->Stored = QString(coin->Stored.constData(), coin->Stored.size()); // a copy of its own
        coin->Gradedby = places[rng.bounded(int(places.size()))].toUpper();
        data.CoinList.push_back(std::move(coin));
    }

    for (const SeriesNode *selected : {nodes[0], nodes[1], nodes[7], nodes[20]}) {
        // The reference walk repeats coins whose number sits on two nodes of the subtree, so the
        // builder must count them the same way.
        const std::vector<const tCoinInfo *> walked = referenceWalk(data, selected);
        std::array<int, 34> grades{};
        QList<GraphPoint> points;
        for (const tCoinInfo *coin : walked) {
            if (coin->Grade >= 0 && coin->Grade < 34)
                ++grades[std::size_t(coin->Grade)];
            // Splatter points are made only for circulation grades, in walk order, with the third
            // field false.
            if (coin->Grade >= 0 && coin->Grade <= 22)
                points.append({double(coin->Year), double(coin->Grade), false});
        }
        const GraphData bars = BuildGraphData(data, selected, 0);
        // Bar i of graph 0 holds grade i, and proof bar i of graph 1 holds grade 23 + i.
        for (std::size_t i = 0; i < 23; ++i)
            QCOMPARE(bars.items[i].count, grades[i]);
        const GraphData proofs = BuildGraphData(data, selected, 1);
        for (std::size_t i = 0; i < 11; ++i)
            QCOMPARE(proofs.items[i].count, grades[23 + i]);
        QCOMPARE(pointList(BuildGraphData(data, selected, kGraphSplatter).points), points);
        QCOMPARE(BuildGraphData(data, selected, 3).items,
                 referenceCategories(walked, true, QStringLiteral("Uncertified")));
        QCOMPARE(BuildGraphData(data, selected, 4).items,
                 referenceCategories(walked, false, QStringLiteral("Unspecified")));
    }
}

void TestGraphs::priceLines()
{
    GraphFixture f;
    f.cents->info.FaceValue = 5; // ten two-hundredths: five cents
    // Grade 2's -1 code becomes the face value, 0.05 on the F12 line. Grade 6's -4 code leaves a
    // gap, and grade 12's plain 0 stays a real 0.
    f.entry(1950, {{2, -1}, {6, -4}, {8, 20.0}, {9, -12}, {10, 30.0}, {12, 0}, {15, 1.5}, {17, 7.25}});
    f.entry(1951, {{8, -12}, {12, 5.0}, {15, 6.0}, {17, 7.0}});
    f.entry(1952, {{6, 20.0}, {8, -12}, {9, 30.0}}); // "Split 50%"
    const GraphData graph = BuildGraphData(f.data, f.cents, 6);
    QCOMPARE(graph.kind, GraphKind::Lines);
    QCOMPARE(graph.leftAxisFormat, QStringLiteral("$#,##0.##"));
    QVERIFY(graph.legendCheckBoxes);
    QCOMPARE(graph.title, QStringList{QStringLiteral("Cents")});
    // Eight grades carry values but only six lines come back. Grades 9 and 10 have no line and act
    // only as neighbours, as grade 9's 30.00 does in the 1952 split.
    QCOMPARE(graph.lines.size(), 6u);
    QCOMPARE(graph.lines[0].title, QStringLiteral("F12"));
    QCOMPARE(graph.lines[0].color, (GraphRgb{0, 0, 255}));
    QCOMPARE(graph.lines[5].title, QStringLiteral("MS65"));
    QCOMPARE(graph.lines[5].grade, 17);

    const auto line = [&](int i) { return pointList(graph.lines[static_cast<std::size_t>(i)].points); };
    // Face value; n/a leaves a gap.
    QCOMPARE(line(0), (QList<GraphPoint>{{1950, 0.05}, {1951, 0, true}, {1952, 0, true}}));
    // "Rare" leaves a gap.
    QCOMPARE(line(1), (QList<GraphPoint>{{1950, 0, true}, {1951, 0, true}, {1952, 20.0}}));
    // A split with no priced grade below it stands at 0; one between 20.00 and 30.00 at 25.00.
    QCOMPARE(line(2), (QList<GraphPoint>{{1950, 20.0}, {1951, 0}, {1952, 25.0}}));
    // Grade 12: the 1950 zero plots at 0, the 1951 price is 5.00, and the 1952 n/a leaves a gap.
    QCOMPARE(line(3), (QList<GraphPoint>{{1950, 0}, {1951, 5.0}, {1952, 0, true}}));
    QCOMPARE(line(5), (QList<GraphPoint>{{1950, 7.25}, {1951, 7.0}, {1952, 0, true}}));
}

void TestGraphs::sliderMappings_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("pie");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<int>("tilt");
    QTest::addColumn<int>("pieAngle");

    const auto row = [](const char *name, GraphSlider slider, int position, bool pie, int rotation, int elevation,
                        int tilt, int pieAngle) {
        QTest::newRow(name) << int(slider) << position << pie << rotation << elevation << tilt << pieAngle;
    };
    // X-Rotation maps position p to (p + 270) mod 360: 10 gives 280, 89 gives 359, 90 wraps to 0,
    // and 170 gives 80. Y-Rotation maps the same way, so 45 gives elevation 315.
    row("x-rotation 10", GraphSlider::XRotation, 10, false, 280, 345, 0, 1);
    row("x-rotation 89", GraphSlider::XRotation, 89, false, 359, 345, 0, 1);
    row("x-rotation 90", GraphSlider::XRotation, 90, false, 0, 345, 0, 1);
    row("x-rotation 170", GraphSlider::XRotation, 170, false, 80, 345, 0, 1);
    row("y-rotation 45", GraphSlider::YRotation, 45, false, 345, 315, 0, 1);
    // Spin positions 88 to 92 leave the tilt at 0. Outside that band the tilt is the position
    // minus 90 mod 360, so 95 gives 5 and 60 gives 330.
    row("spin 88 flat", GraphSlider::Spin, 88, false, 345, 345, 0, 1);
    row("spin 92 flat", GraphSlider::Spin, 92, false, 345, 345, 0, 1);
    row("spin 95", GraphSlider::Spin, 95, false, 345, 345, 5, 1);
    row("spin 60", GraphSlider::Spin, 60, false, 345, 345, 330, 1);
    // With the pie, Spin sets pieAngle to the position and leaves the tilt alone. The untouched
    // fields keep the default view: 345, 345, 0, 1.
    row("spin with the pie turns the pie", GraphSlider::Spin, 250, true, 345, 345, 0, 250);
}

void TestGraphs::sliderMappings()
{
    QFETCH(int, slider);
    QFETCH(int, position);
    QFETCH(bool, pie);
    GraphView3D view;
    applyGraphSlider(view, GraphSlider(slider), position, pie);
    QTEST(view.rotation, "rotation");
    QTEST(view.elevation, "elevation");
    QTEST(view.tilt, "tilt");
    QTEST(view.pieAngle, "pieAngle");
}

void TestGraphs::startingViewSurvivesTheSliders()
{
    GraphView3D view;
    view.elevation = 45;
    // The inverse mapping gives 45 - 270 + 360 = 135 for the flat chart; with the pie the position
    // is the elevation itself.
    QCOMPARE(graphSliderPositions(view, false)[2], 135);
    QCOMPARE(graphSliderPositions(view, true)[2], 45);

    for (const bool pie : {false, true}) {
        const GraphView3D start;
        const auto positions = graphSliderPositions(start, pie);
        // Slider 1 is X-Rotation: 345 - 270 = 75.
        QCOMPARE(positions[1], 75);
        GraphView3D back = start;
        // Feeding each slider, in tag order, the position read from the default view must
        // reproduce that view, so the forward and inverse mappings agree at the start.
        for (int i = 0; i < 9; ++i)
            applyGraphSlider(back, GraphSlider(i), positions[static_cast<std::size_t>(i)], pie);
        QCOMPARE(back.rotation, 345);
        QCOMPARE(back.elevation, pie ? start.elevation : 345);
        QCOMPARE(back.tilt, 0);
        QCOMPARE(back.pieAngle, 1);
        QCOMPARE(back.percent3D, 15);
        QCOMPARE(back.zoom, 100);
        QCOMPARE(back.legendLeft, 75);
        QCOMPARE(back.legendTop, 10);
    }
}

void TestGraphs::sliderRows()
{
    QList<int> flat, pie;
    for (const auto &slider : GraphSliders()) {
        flat.append(graphSliderRow(slider.tag, false));
        pie.append(graphSliderRow(slider.tag, true));
    }
    // Row 0 marks a hidden slider.
    QCOMPARE(flat, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The pie hides X-Rotation and moves the sliders below it up one row.
    QCOMPARE(pie, (QList<int>{1, 0, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(graphSliderMaximum(GraphSlider::YRotation, false), 170);
    // With the pie, Y-Rotation stops at 90, and Spin covers a full turn of the pie angle.
    QCOMPARE(graphSliderMaximum(GraphSlider::YRotation, true), 90);
    QCOMPARE(graphSliderMaximum(GraphSlider::Spin, false), 179);
    QCOMPARE(graphSliderMaximum(GraphSlider::Spin, true), 359);
    QCOMPARE(graphSliderMaximum(GraphSlider::Zoom, true), 180);
}

void TestGraphs::axisLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("graph");
    QTest::addColumn<QString>("shown");

    // Only whole numbers 0 to 22 on the left axis of graph 5 become grade names. Out-of-range
    // values, fractions, the bottom axis and other graphs pass the text through unchanged.
    QTest::newRow("17 on the splatter graph") << "17" << true << 5 << "MS65";
    QTest::newRow("0") << "0" << true << 5 << "G4";
    QTest::newRow("22") << "22" << true << 5 << "MS70";
    QTest::newRow("23 past the grades") << "23" << true << 5 << "23";
    QTest::newRow("negative") << "-1" << true << 5 << "-1";
    QTest::newRow("fraction") << "2.5" << true << 5 << "2.5";
    QTest::newRow("bottom axis") << "17" << false << 5 << "17";
    QTest::newRow("other graph") << "17" << true << 0 << "17";
}

void TestGraphs::axisLabels()
{
    QFETCH(QString, text);
    QFETCH(bool, left);
    QFETCH(int, graph);
    QTEST(GraphAxisLabel(text, left, graph), "shown");
}

void TestGraphs::layout()
{
    // The numbers fit this pattern: the panel starts at 800 - 154 = 646, and the square side is
    // the smaller of 646 and 500, less 6, giving 494. The square is centred in the space left of
    // the panel: (646 - 494) / 2 = 76 and (500 - 494) / 2 = 3.
    const GraphLayout layout = ChartPanelLayout(800, 500, 150);
    QCOMPARE(layout.panelLeft, 646);
    QCOMPARE(layout.panelTop, 2);
    QCOMPARE(layout.panelHeight, 496);
    QCOMPARE(layout.chartSide, 494);
    QCOMPARE(layout.chartLeft, 76);
    QCOMPARE(layout.chartTop, 3);

    // Here 400 - 154 = 246 is the smaller bound, so the side is 240, centred at (246 - 240) / 2 =
    // 3 and (500 - 240) / 2 = 130.
    const GraphLayout narrow = ChartPanelLayout(400, 500, 150); // the width limits the square
    QCOMPARE(narrow.chartSide, 240);
    QCOMPARE(narrow.chartLeft, 3);
    QCOMPARE(narrow.chartTop, 130);
}

void TestGraphs::backgrounds()
{
    const auto &list = GraphBackgrounds();
    // Entry names are stored as Latin-1 text.
    QCOMPARE(QString::fromLatin1(list[2].name), QStringLiteral("Lemmon-lime"));
    QCOMPARE(list[2].start, (GraphRgb{255, 255, 0}));
    QCOMPARE(list[2].end, (GraphRgb{0, 255, 0}));
    QCOMPARE(list[3].start, (GraphRgb{255, 251, 240}));
    QCOMPARE(list[4].end, (GraphRgb{255, 0, 0}));
    QCOMPARE(list[5].picture, GraphPicture::Obverse);
    QCOMPARE(list[6].picture, GraphPicture::Reverse);
    // A picture entry without a picture falls back to silver.
    QCOMPARE(list[6].start, list[0].start);
    QCOMPARE(list[6].end, list[0].end);
    // The first five entries are plain gradients; only entries 5 and 6 name a coin picture.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(list[static_cast<std::size_t>(i)].picture, GraphPicture::None);
}

// Runs the tests on a core application, without a GUI application.
QTEST_GUILESS_MAIN(TestGraphs)
#include "test_graphs.moc"
