// The chart panel drawing each graph: series kinds, colours, legend and the settings beside it.
#include "collection/main_data.h"
#include "output/ui/big_pie.h"
#include "output/ui/graph_chart.h"
#include "output/ui/splatter_points.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QSlider>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "platform/widgets/printer_seam.h"
#include <QTest>

namespace {

// One series whose name holds markup characters, three coins of grades 17, 23 and 2 graded by
// Alpha, nobody and alpha, and three yearly price entries, all of CoinType 7.
struct ChartFixture {
    MainData data;
    SeriesNode *series = nullptr;
    ChartFixture()
    {
        series = data.Tree.addNode(nullptr, QStringLiteral("Cents <b>"));
        series->info.CoinType = 7;
        series->info.FaceValue = 2;
        const auto coin = [&](int year, int grade, const char *service) {
            auto info = std::make_unique<tCoinInfo>();
            info->CoinType = 7;
            info->Year = year;
            info->Grade = grade;
            info->Gradedby = QString::fromLatin1(service);
            data.CoinList.push_back(std::move(info));
        };
        coin(1990, 17, "Alpha");
        coin(1991, 23, "");
        // alpha differs from Alpha only in case; graph 3 has two slices, so the two count as one
        // service and the empty one is Uncertified.
        coin(1992, 2, "alpha");
        for (int year : {1990, 1991, 1992}) {
            auto entry = std::make_unique<tPriceInfo>();
            entry->CoinType = 7;
            entry->Year = year;
            // Every price starts as fromUnits(-5); only indices 2 and 17 are set afterwards.
            entry->Value.fill(Currency::fromUnits(-5));
            // 1991 holds fromUnits(-4) at index 2, the Rare year that breaks the F12 line of graph
            // 6 into two runs.
            entry->Value[2] = year == 1991 ? Currency::fromUnits(-4) : Currency::fromDouble(1.25);
            // Index 17 is priced in every year, so its line is one run.
            entry->Value[17] = Currency::fromDouble(40);
            data.PriceList.push_back(std::move(entry));
            // CurrPriceList points into PriceList, which keeps ownership of the entries.
            data.CurrPriceList.append(data.PriceList.back().get());
        }
    }
};

} // namespace

// Each slot builds its own data and its own GraphChart, so no chart state passes from one test to
// the next.
class TestGraphChart : public QObject
{
    Q_OBJECT

private slots:
    void everyGraph();
    void storagePieKeepsTheCategories();
    void bigPieKeepsTheCategories();
    void pieMovesTheSliders();
    void slidersTurnTheView();
    void priceLineSwitchedOff();
    void backgrounds();
    void savedAndPrinted();
    void nothingCut();
    void splatterDrawnAsTheChartDrawsIt();
};

void TestGraphChart::everyGraph()
{
    ChartFixture f;
    GraphChart chart;
    chart.resize(800, 500);
    // Builds graphs 0 to 6 into one panel, so each check also catches anything left by the graph
    // before.
    for (int index = 0; index < 7; ++index) {
        chart.BuildGraph(BuildGraphData(f.data, f.series, index));
        const QList<QAbstractSeries *> series = chart.chart()->series();
        // The markup in the series name arrives escaped in the title.
        QVERIFY(chart.chart()->title().startsWith(QStringLiteral("Cents &lt;b&gt;")));
        switch (index) {
        case 0:
        case 1: {
            QCOMPARE(series.size(), 1);
            auto *bars = qobject_cast<QStackedBarSeries *>(series[0]);
            QVERIFY(bars);
            // QStackedBarSeries::count() is the number of bar sets: 23 for graph 0, 11 for graph
            // 1.
            QCOMPARE(bars->count(), index == 0 ? 23 : 11);
            QCOMPARE(bars->barSets()[0]->color(), QColor(255, 0, 0));
            const int grade = index == 0 ? 17 : 0;
            // Graph 0 counts the grade-17 coin in set 17 at category 17; graph 1 counts one coin
            // in set 0 at category 0.
            QCOMPARE(bars->barSets()[grade]->at(grade), 1.0);
            QVERIFY(chart.chart()->legend()->isVisible());
            break;
        }
        case 2:
        case 3: {
            auto *pie = qobject_cast<QPieSeries *>(series.value(0));
            QVERIFY(pie);
            // Graph 2 has three slices for the three coins; graph 3 has two, the merged Alpha and
            // Uncertified.
            QCOMPARE(pie->count(), index == 2 ? 3 : 2);
            if (index == 2)
                QCOMPARE(pie->slices()[2]->color(), QColor(239, 136, 136)); // PF60
            else
                QCOMPARE(pie->slices()[1]->label(), QStringLiteral("Uncertified"));
            // Pies hide slider 1.
            QVERIFY(chart.sliders[1]->isHidden());
            break;
        }
        case 4:
            QCOMPARE(qobject_cast<QPieSeries *>(series.value(0))->slices()[0]->label(), QStringLiteral("Unspecified"));
            break;
        case 5: {
            auto *points = qobject_cast<QScatterSeries *>(series.value(0));
            QVERIFY(points);
            // Two spots for the three coins, a yellow points series and no legend.
            QCOMPARE(chart.splatter()->spots().size(), 2);
            QVERIFY(chart.splatter()->isVisible());
            QCOMPARE(points->color(), QColor(255, 255, 0));
            QVERIFY(!chart.chart()->legend()->isVisible());
            QVERIFY(!chart.sliders[1]->isHidden());
            break;
        }
        case 6: {
            // F12 is broken by the "Rare" year into two runs; MS65 is one run.
            QCOMPARE(series.size(), 7);
            int markers = 0;
            for (QLegendMarker *marker : chart.chart()->legend()->markers())
                markers += marker->isVisible() ? 1 : 0;
            // Seven series but six visible markers, so one series shows no marker of its own.
            QCOMPARE(markers, 6);
            QCOMPARE(static_cast<QLineSeries *>(series[0])->color(), QColor(0, 0, 255));
            break;
        }
        }
    }
}

// Many storage places: one slice per place in the order of first appearance, with its count and
// its colour, the colours starting again after the 23rd; every slice named in the legend, and
// labelled on the pie when it is at least a hundredth of it.
void TestGraphChart::storagePieKeepsTheCategories()
{
    MainData data;
    SeriesNode *series = data.Tree.addNode(nullptr, QStringLiteral("Stock"));
    series->info.CoinType = 7;
    // 120 coins, four in each of 30 places, plus one more below: 121 in all.
    for (int i = 0; i < 120; ++i) {
        auto coin = std::make_unique<tCoinInfo>();
        coin->CoinType = 7;
        // Place k is met first at coin k and then every 30 coins, in changing letter case.
        const int place = i % 30;
        // Merging must ignore case and keep the first spelling, lowercase box, for the labels
        // checked below.
        coin->Stored = (i / 30) % 2 ? QStringLiteral("BOX %1").arg(29 - place) : QStringLiteral("box %1").arg(29 - place);
        // Place 4 holds blanks only and must appear as Unspecified.
        if (place == 4)
            coin->Stored = QStringLiteral("  ");
        data.CoinList.push_back(std::move(coin));
    }
    // One coin of 121 in a place of its own: too thin a slice for a label.
    auto lone = std::make_unique<tCoinInfo>();
    lone->CoinType = 7;
    lone->Stored = QStringLiteral("Lone box");
    data.CoinList.push_back(std::move(lone));
    const GraphData graph = BuildGraphData(data, series, 4);
    // Thirty places plus the lone one.
    QCOMPARE(graph.items.size(), std::size_t(31));

    GraphChart chart;
    chart.resize(800, 500);
    chart.show();
    chart.BuildGraph(graph);
    auto *pie = qobject_cast<QPieSeries *>(chart.chart()->series().value(0));
    QVERIFY(pie);
    QCOMPARE(pie->count(), 31);
    for (int k = 0; k < 30; ++k) {
        QPieSlice *slice = pie->slices()[k];
        QCOMPARE(slice->label(), k == 4 ? QStringLiteral("Unspecified") : QStringLiteral("box %1").arg(29 - k));
        QCOMPARE(slice->value(), 4.0);
        // Colours repeat every 23 slices: slice 23 takes colour 0 again.
        QCOMPARE(slice->color(), QColor(GraphColors()[std::size_t(k % 23)].red, GraphColors()[std::size_t(k % 23)].green,
                                        GraphColors()[std::size_t(k % 23)].blue));
        // Each 4 of 121 coins is over a hundredth and labelled, while the lone 1 of 121 is under
        // it.
        QVERIFY(slice->isLabelVisible());
    }
    QCOMPARE(pie->slices()[30]->label(), QStringLiteral("Lone box"));
    QCOMPARE(pie->slices()[30]->value(), 1.0);
    QVERIFY(!pie->slices()[30]->isLabelVisible());
    QCOMPARE(chart.chart()->legend()->markers(pie).size(), 31);
    // grab() paints the panel once, so the drawing itself runs.
    QVERIFY(!chart.grab().isNull());
}

// A thousand storage places: the pie is drawn by the chart panel itself, slice by slice in the
// order of first appearance with its count and colour, closing the circle from the spin angle;
// its legend lists the first places, the chart's own legend and pie stay empty. The next graph
// takes its place.
void TestGraphChart::bigPieKeepsTheCategories()
{
    MainData data;
    SeriesNode *series = data.Tree.addNode(nullptr, QStringLiteral("Stock"));
    series->info.CoinType = 7;
    constexpr int kPlaces = 1000;
    // Place k holds 1 + k % 3 coins; its later coins come after every place has been met once,
    // in other letter case.
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < kPlaces; ++k) {
            // Round 0 holds all 1000 places, round 1 the 666 with k % 3 ≥ 1, round 2 the 333 with
            // k % 3 = 2: 1,999 coins.
            if (round > k % 3)
                continue;
            auto coin = std::make_unique<tCoinInfo>();
            coin->CoinType = 7;
            // Later rounds use SHELF, so the merged labels must keep the round-0 spelling Shelf.
            coin->Stored = round ? QStringLiteral("SHELF %1").arg(kPlaces - k) : QStringLiteral("Shelf %1").arg(kPlaces - k);
            data.CoinList.push_back(std::move(coin));
        }
    const GraphData graph = BuildGraphData(data, series, 4);
    QCOMPARE(graph.items.size(), std::size_t(kPlaces));

    GraphChart chart;
    chart.resize(800, 500);
    chart.show();
    // Waiting for exposure gives the panel real geometry before the pie's rectangle and legend are
    // checked.
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.BuildGraph(graph);
    // The chart's own series may remain, but none of them holds a slice.
    for (QAbstractSeries *shown : chart.chart()->series()) {
        auto *pie = qobject_cast<QPieSeries *>(shown);
        QVERIFY(!pie || pie->count() == 0);
    }
    QVERIFY(!chart.chart()->legend()->isVisible());
    QVERIFY(chart.sliders[1]->isHidden()); // the pie's sliders

    const BigPieItem *pie = chart.bigPie();
    QVERIFY(pie->isVisible());
    QVERIFY(!pie->pieRect().isEmpty());
    const std::vector<DrawnSlice> &slices = pie->slices();
    QCOMPARE(slices.size(), std::size_t(kPlaces));
    // Slices chain from the spin angle: each starts where the one before it ended.
    const int spin = chart.view().pieAngle;
    qreal end = spin;
    for (int k = 0; k < kPlaces; ++k) {
        const DrawnSlice &slice = slices[std::size_t(k)];
        const GraphRgb rgb = GraphColors()[std::size_t(k % 23)];
        QCOMPARE(slice.label, QStringLiteral("Shelf %1").arg(kPlaces - k));
        QCOMPARE(slice.value, 1 + k % 3);
        QCOMPARE(slice.color, QColor(rgb.red, rgb.green, rgb.blue));
        QCOMPARE(slice.startAngle, end);
        // Each span is its share of the circle; place 2 with 3 coins spans 360 × 3 / 1999, about
        // 0.54 degrees.
        QVERIFY(std::abs(slice.span - 360.0 * (1 + k % 3) / 1999) < 1e-9); // 1,999 coins
        QVERIFY(!slice.labelled);
        end = slice.startAngle + slice.span;
    }
    // The spans add up to a full turn from the spin angle.
    QVERIFY(qFuzzyCompare(end, spin + 360.0));

    const BigPieLegend *legend = chart.bigPieLegend();
    QVERIFY(legend->isVisible());
    // The legend shows more than ten rows but not all thousand, in slice order and with the
    // slices' colours.
    QVERIFY(legend->shownRows() > 10);
    QVERIFY(legend->shownRows() < kPlaces);
    for (qsizetype row = 0; row < legend->shownRows(); ++row) {
        QCOMPARE(legend->rowLabel(row), slices[std::size_t(row)].label);
        QCOMPARE(legend->rowColor(row), slices[std::size_t(row)].color);
    }
    const QRectF legendArea = legend->mapRectToParent(legend->boundingRect());
    // The legend's rectangle, mapped into chart coordinates, must lie inside the chart.
    QVERIFY(chart.chart()->rect().contains(legendArea));
    QVERIFY(!chart.grab().isNull());

    // The spin slider turns the pie.
    chart.sliders[6]->setFocus();
    // On a pie, slider 6 is the spin; one step right turns it one degree and redraws the slices,
    // which the reference above still sees.
    QTest::keyClick(chart.sliders[6], Qt::Key_Right);
    QCOMPARE(chart.view().pieAngle, spin + 1);
    QCOMPARE(slices.front().startAngle, qreal(spin + 1));

    // The next graph replaces it; a small pie is the chart's own again.
    chart.BuildGraph(BuildGraphData(data, series, 0));
    QVERIFY(!chart.bigPie()->isVisible());
    QVERIFY(chart.bigPie()->slices().empty());
    QVERIFY(!chart.bigPieLegend()->isVisible());
    QVERIFY(chart.chart()->legend()->isVisible());
    QVERIFY(qobject_cast<QStackedBarSeries *>(chart.chart()->series().value(0)));
    chart.BuildGraph(graph);
    QVERIFY(chart.bigPie()->isVisible());
    // The same places cut to twelve: so few are drawn by the chart's own QPieSeries again, as the
    // 31 places above were.
    GraphData few = graph;
    few.items.resize(12);
    chart.BuildGraph(few);
    QVERIFY(!chart.bigPie()->isVisible());
    auto *small = qobject_cast<QPieSeries *>(chart.chart()->series().value(0));
    QVERIFY(small);
    QCOMPARE(small->count(), 12);
    QCOMPARE(chart.chart()->legend()->markers(small).size(), 12);
    QVERIFY(chart.chart()->legend()->isVisible());
    QVERIFY(!chart.grab().isNull());
}

void TestGraphChart::pieMovesTheSliders()
{
    ChartFixture f;
    GraphChart chart;
    chart.resize(800, 500);
    chart.BuildGraph(BuildGraphData(f.data, f.series, 0));
    // Positions under the bar graph, compared once the pie has hidden slider 1.
    const int yRotationTop = chart.sliders[2]->y();
    const int zoomTop = chart.sliders[5]->y();
    QCOMPARE(chart.sliders[6]->maximum(), 179);
    chart.BuildGraph(BuildGraphData(f.data, f.series, 2));
    QVERIFY(chart.sliders[1]->isHidden());
    QVERIFY(chart.labels[1]->isHidden());
    // With row 1 hidden, slider 3 moves up to where slider 2 was, and the zoom slider rises too.
    QCOMPARE(chart.sliders[3]->y(), yRotationTop);
    QVERIFY(chart.sliders[5]->y() < zoomTop);
    // On a pie slider 2 reaches 90 and slider 6 reaches 359; on bars slider 6 stops at 179.
    QCOMPARE(chart.sliders[2]->maximum(), 90);
    QCOMPARE(chart.sliders[6]->maximum(), 359);
    // Each caption sits 4 pixels below the top of its slider.
    QCOMPARE(chart.labels[3]->y(), chart.sliders[3]->y() + 4);
    // Nothing overlaps: every shown row lies below the one above it.
    int bottom = 0;
    for (std::size_t i = 0; i < chart.sliders.size(); ++i) {
        if (chart.sliders[i]->isHidden())
            continue;
        QVERIFY(chart.sliders[i]->y() >= bottom);
        bottom = chart.sliders[i]->geometry().bottom();
    }
    // The background box comes below every shown slider.
    QVERIFY(chart.ComboBox1->y() > bottom);
}

void TestGraphChart::slidersTurnTheView()
{
    ChartFixture f;
    GraphChart chart;
    chart.resize(800, 500);
    chart.BuildGraph(BuildGraphData(f.data, f.series, 0));
    // Slider 1 at 75 gives rotation 345 and at 90 gives 0, both value − 90 wrapped into 0 to 359;
    // slider 6 at 95 likewise gives tilt 5.
    QCOMPARE(chart.sliders[1]->value(), 75);
    QCOMPARE(chart.view().rotation, 345);
    chart.sliders[1]->setValue(90);
    QCOMPARE(chart.view().rotation, 0);
    chart.sliders[6]->setValue(95);
    QCOMPARE(chart.view().tilt, 5);
    // A turned view puts a transform on Chart1.
    QVERIFY(!chart.Chart1->transform().isIdentity());
    // The view is kept across builds.
    chart.BuildGraph(BuildGraphData(f.data, f.series, 5));
    QCOMPARE(chart.sliders[1]->value(), 90);
    QCOMPARE(chart.view().tilt, 5);
}

void TestGraphChart::priceLineSwitchedOff()
{
    ChartFixture f;
    GraphChart chart;
    chart.resize(800, 500);
    chart.BuildGraph(BuildGraphData(f.data, f.series, 6));
    const QList<QAbstractSeries *> series = chart.chart()->series();
    // The legend marker of the first series, the first run of the F12 line.
    QLegendMarker *f12 = chart.chart()->legend()->markers(series[0]).value(0);
    QVERIFY(f12);
    // Emitting clicked stands for a click on the marker; it hides every run of that line.
    emit f12->clicked();
    QVERIFY(!series[0]->isVisible());
    QVERIFY(!series[1]->isVisible()); // the second run of the same line
    QVERIFY(series[2]->isVisible());
    // The marker stays visible, so the line can be switched back on.
    QVERIFY(f12->isVisible());
    emit f12->clicked();
    QVERIFY(series[0]->isVisible());

    // Once the price chart has been built, bars and slices no longer show in the legend.
    chart.BuildGraph(BuildGraphData(f.data, f.series, 0));
    for (QLegendMarker *marker : chart.chart()->legend()->markers())
        QVERIFY(!marker->isVisible());
}

void TestGraphChart::backgrounds()
{
    GraphChart chart;
    chart.resize(800, 500);
    QString asked;
    QString shown;
    // Only the obverse has a picture path here; every other picture gets an empty one.
    chart.picturePath = [&](GraphPicture picture) {
        return picture == GraphPicture::Obverse ? asked : QString();
    };
    // Errors are captured here instead of shown.
    chart.showError = [&](const QString &error) { shown = error; };

    // Entry 2 is a yellow-to-green gradient.
    chart.ComboBox1->setCurrentIndex(2);
    const QGradient *lime = chart.chart()->backgroundBrush().gradient();
    QVERIFY(lime);
    QCOMPARE(lime->stops().first().second, QColor(255, 255, 0));
    QCOMPARE(lime->stops().last().second, QColor(0, 255, 0));

    QTemporaryDir dir;
    asked = dir.filePath(QStringLiteral("missing.jpg"));
    // Entry 5 takes the obverse picture; the missing file reports an error and the earlier
    // gradient stays.
    chart.ComboBox1->setCurrentIndex(5);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(chart.chart()->backgroundBrush().gradient()->stops().last().second, QColor(0, 255, 0));

    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    asked = dir.filePath(QStringLiteral("obverse.bmp"));
    QVERIFY(image.save(asked));
    // Moving away first makes the next setCurrentIndex(5) a real change, as QComboBox signals only
    // when its index changes.
    chart.ComboBox1->setCurrentIndex(0);
    chart.ComboBox1->setCurrentIndex(5);
    // The picture now fills the background as a texture.
    QVERIFY(!chart.chart()->backgroundBrush().textureImage().isNull());

    // The reverse has no picture: silver.
    chart.ComboBox1->setCurrentIndex(6);
    QCOMPARE(chart.chart()->backgroundBrush().gradient()->stops().last().second, QColor(192, 192, 192));
}

void TestGraphChart::savedAndPrinted()
{
    ChartFixture f;
    GraphChart chart;
    chart.resize(800, 500);
    chart.show();
    chart.BuildGraph(BuildGraphData(f.data, f.series, 6));
    QTemporaryDir dir;
    QString error;

    const QString bitmap = dir.filePath(QStringLiteral("chart.bmp"));
    QVERIFY2(chart.saveChart(bitmap, error), qPrintable(error));
    QImage saved(bitmap, "BMP");
    // The saved bitmap has the size of the chart view.
    QCOMPARE(saved.size(), chart.Chart1->size());
    // A path into a missing folder fails with an error text.
    QVERIFY(!chart.saveChart(dir.filePath(QStringLiteral("no/such/folder/chart.bmp")), error));
    QVERIFY(!error.isEmpty());

    {
        PrinterScript script;
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        // The scripted printer accepts and prints into the PDF.
        script.accept();
        script.printToPdf(pdf);
        QVERIFY2(chart.printChart(error), qPrintable(error));
        QCOMPARE(script.asked().size(), 1);
        // One print request, made without showing a print dialog.
        QVERIFY(!script.asked()[0].showDialog);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString bytes = QString::fromLatin1(file.readAll());
        // Counts /Type /Page objects but not /Pages, so the chart must fill exactly one page.
        QCOMPARE(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
    }
    {
        PrinterScript script; // no printer: the choice is cancelled
        error.clear();
        // Printing then fails and leaves an error text.
        QVERIFY(!chart.printChart(error));
        QVERIFY(!error.isEmpty());
    }
}

// Every caption beside its slider shows whole; the legend of 23 grades stands inside the chart;
// the splatter graph's axis reaches past its highest and lowest grade.
void TestGraphChart::nothingCut()
{
    ChartFixture f;
    GraphChart chart;
    chart.resize(700, 450);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.BuildGraph(BuildGraphData(f.data, f.series, 0));
    for (const QLabel *label : chart.labels) {
        // Each caption is at least as wide as its text and lies inside Panel19.
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
        QVERIFY(chart.Panel19->rect().contains(label->geometry()));
    }
    QCOMPARE(chart.labels[7]->text(), QStringLiteral("Legend X"));
    const QRectF legend = chart.chart()->legend()->geometry();
    QVERIFY(chart.chart()->rect().contains(legend));
    const QFontMetricsF metrics(chart.chart()->legend()->font());
    // The legend is tall enough for 23 rows of its font.
    QVERIFY(legend.height() >= 23 * metrics.height());

    chart.BuildGraph(BuildGraphData(f.data, f.series, 5));
    // The splatter graph labels its vertical axis with a QCategoryAxis.
    const auto *left = qobject_cast<QCategoryAxis *>(chart.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(left);
    QVERIFY(left->min() < 0);
    QVERIFY(left->max() > 22);
}

// The splatter graph's spots, drawn by the panel, look as the chart's own scatter series draws
// the same points: same places, markers and colours.
void TestGraphChart::splatterDrawnAsTheChartDrawsIt()
{
    ChartFixture f;
    GraphChart chart;
    chart.resize(700, 450);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.BuildGraph(BuildGraphData(f.data, f.series, 5));
    const auto *drawn = chart.splatter();
    QVERIFY(!drawn->spots().isEmpty());
    // Picture with the spots drawn by the panel.
    const QImage ours = chart.Chart1->grab().toImage();

    auto *series = qobject_cast<QScatterSeries *>(chart.chart()->series().value(0));
    QVERIFY(series);
    // The chart's scatter series is empty: the panel draws every spot.
    QCOMPARE(series->count(), 0);
    // Feeds the same points to the series and hides the panel's layer, so the second picture is
    // the chart's own drawing.
    series->replace(drawn->spots());
    // splatter() gives a const pointer, so hiding it needs a const_cast.
    const_cast<SplatterPoints *>(drawn)->setVisible(false);
    const QImage theirs = chart.Chart1->grab().toImage();
    QCOMPARE(ours.size(), theirs.size());
    int differing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            differing += ours.pixel(x, y) != theirs.pixel(x, y);
    // Not a single pixel may differ.
    QCOMPARE(differing, 0);
}

// QTEST_MAIN provides the QApplication that the chart panel needs as a widget.
QTEST_MAIN(TestGraphChart)
#include "test_graph_chart.moc"
