#include "output/ui/graph_chart.h"

#include "output/ui/big_pie.h"
#include "output/ui/splatter_points.h"

#include "collection/comma_text.h"
#include "foundation/number_format.h"
#include "platform/image/picture.h"
#include "platform/widgets/printer_seam.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QSet>
#include <QSlider>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

QColor toColor(GraphRgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Qt Charts reads titles as rich text; the texts are shown as typed.
QString plain(const QString &text)
{
    return text.toHtmlEscaped();
}

// Angles above 180 turn the other way.
qreal signedAngle(int degrees)
{
    return degrees > 180 ? degrees - 360 : degrees;
}

constexpr int kPanelWidth = 150;
constexpr int kCaptionWidth = 62;
constexpr int kLeastSliderWidth = 60;
constexpr qreal kLeastLegendPoints = 6;
constexpr int kSplatterTopGrade = 22;
constexpr int kSplatterTopTick = 20;
// Up to this many slices the chart's own pie draws the graph; above it, our own drawing does.
constexpr std::size_t kMostChartSlices = 300;
// Drawn above the chart's series and axes, and the legend above the pie, as the chart's own.
constexpr qreal kPieDepth = 9;
constexpr qreal kLegendDepth = 12;

// The points' distinct spots, each where it first comes. Whole years and grades, as the
// splatter graph's points are, are told apart by a table of all their spots; a million coins
// fall on a few thousand of them.
QList<QPointF> distinctSpots(const std::vector<GraphPoint> &points)
{
    QList<QPointF> spots;
    if (points.empty())
        return spots;
    double low = points.front().x, high = low;
    bool whole = true;
    for (const GraphPoint &point : points) {
        low = std::min(low, point.x);
        high = std::max(high, point.x);
        whole = whole && point.x == std::floor(point.x) && point.y == std::floor(point.y) && point.y >= 0
                && point.y <= kSplatterTopGrade;
    }
    constexpr double kMostYears = 1 << 16;
    if (whole && high - low < kMostYears) {
        const auto years = std::size_t(high - low) + 1;
        std::vector<bool> taken(years * (kSplatterTopGrade + 1), false);
        for (const GraphPoint &point : points) {
            const std::size_t at = std::size_t(point.x - low) * (kSplatterTopGrade + 1) + std::size_t(point.y);
            if (taken[at])
                continue;
            taken[at] = true;
            spots.append(QPointF(point.x, point.y));
        }
        return spots;
    }
    QSet<QPair<double, double>> drawn;
    for (const GraphPoint &point : points) {
        if (drawn.contains({point.x, point.y}))
            continue;
        drawn.insert({point.x, point.y});
        spots.append(QPointF(point.x, point.y));
    }
    return spots;
}

double screenFactor(const QWidget *widget)
{
    return widget->logicalDpiY() / 96.0;
}

} // namespace

GraphChart::GraphChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GraphChart"));
    m_chart = new QChart;
    m_left = new QCategoryAxis;
    m_left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_grades = new QBarCategoryAxis;
    m_years = new QValueAxis;
    m_years->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(m_left, Qt::AlignLeft);
    m_chart->addAxis(m_grades, Qt::AlignBottom);
    m_chart->addAxis(m_years, Qt::AlignBottom);
    m_bigPie = new BigPieItem(m_chart);
    m_bigPie->setZValue(kPieDepth);
    m_bigPieLegend = new BigPieLegend(m_chart);
    m_bigPieLegend->setZValue(kLegendDepth);
    m_splatter = new SplatterPoints(m_chart);
    m_splatter->setZValue(kPieDepth);
    connect(m_chart, &QChart::plotAreaChanged, this, [this](const QRectF &area) {
        m_bigPie->setArea(area);
        m_splatter->setArea(area);
    });
    Chart1 = new QChartView(m_chart, this);
    // The view sizes the chart when it is shown or resized; the 3D view follows that size.
    connect(m_chart, &QGraphicsWidget::geometryChanged, this, &GraphChart::applyView);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setFrameShape(QFrame::NoFrame);
    Chart1->setBackgroundBrush(palette().window());

    Panel19 = new QWidget(this);
    Panel19->setObjectName(QStringLiteral("Panel19"));
    const auto &table = GraphSliders();
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto *slider = new QSlider(Qt::Horizontal, Panel19);
        slider->setObjectName(QString::fromLatin1(table[i].name));
        slider->setRange(table[i].minimum, table[i].maximum);
        slider->setProperty("Tag", table[i].tag);
        auto *label = new QLabel(QString::fromLatin1(table[i].caption), Panel19);
        label->setObjectName(QStringLiteral("Label_%1").arg(QString::fromLatin1(table[i].name)));
        label->setProperty("Tag", table[i].tag);
        sliders[i] = slider;
        labels[i] = label;
        connect(slider, &QSlider::valueChanged, this, [this, i](int position) { sliderChanged(int(i), position); });
    }
    BackgroundLabel = new QLabel(QStringLiteral("Background"), Panel19);
    BackgroundLabel->setObjectName(QStringLiteral("BackgroundLabel"));
    ComboBox1 = new QComboBox(Panel19);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const auto &background : GraphBackgrounds())
        ComboBox1->addItem(QString::fromLatin1(background.name));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &GraphChart::ComboBox1Change);

    clearChart();
    ComboBox1Change();
    arrangeSliders();
    setSlidersFromView();
    applyView();
}

void GraphChart::applyTexts(const Translator &translate)
{
    const auto &table = GraphSliders();
    for (std::size_t i = 0; i < table.size(); ++i)
        labels[i]->setText(translate(QString::fromLatin1(table[i].section), QString::fromLatin1(table[i].key),
                                     QString::fromLatin1(table[i].caption)));
    BackgroundLabel->setText(translate(QStringLiteral("Graphs"), QStringLiteral("Lable7"), QStringLiteral("Background")));

    QStringList english;
    for (const auto &background : GraphBackgrounds())
        english.append(QString::fromLatin1(background.name));
    QStringList items = fromCommaText(
        translate(QStringLiteral("Graphs"), QStringLiteral("Picklist"), toCommaText(english)));
    // The entries are told apart by position; a short translated list keeps the English rest.
    for (qsizetype i = items.size(); i < english.size(); ++i)
        items.append(english[i]);
    items.resize(english.size());
    const int index = ComboBox1->currentIndex();
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(items);
    ComboBox1->setCurrentIndex(index);
    // Captions of another length: the panel and the sliders make room for them.
    arrangeSliders();
    ChartPanelResize();
}

void GraphChart::clearChart()
{
    m_chart->removeAllSeries();
    for (const QString &label : m_left->categoriesLabels())
        m_left->remove(label);
    m_grades->clear();
    m_bigPie->clear();
    m_bigPieLegend->clear();
    m_splatter->clear();
    m_left->setVisible(false);
    m_grades->setVisible(false);
    m_years->setVisible(false);
    m_chart->legend()->setVisible(true);
    m_pieActive = false;
}

void GraphChart::BuildGraph(const GraphData &graph)
{
    m_graph = graph.index;
    clearChart();
    switch (graph.kind) {
    case GraphKind::Bars: addBars(graph); break;
    case GraphKind::Pie: addPie(graph); break;
    case GraphKind::Points: addPoints(graph); break;
    case GraphKind::Lines: addLines(graph); break;
    }
    QStringList title;
    for (const QString &line : graph.title)
        title.append(plain(line));
    m_chart->setTitle(title.join(QStringLiteral("<br>")));
    m_chart->legend()->setVisible(graph.legendVisible);
    if (m_bigPie->isVisible()) {
        m_chart->legend()->setVisible(false);
        m_bigPieLegend->setVisible(graph.legendVisible && !m_priceChartBuilt);
    }
    if (graph.kind == GraphKind::Lines)
        m_priceChartBuilt = true;
    else if (m_priceChartBuilt) {
        for (QLegendMarker *marker : m_chart->legend()->markers())
            marker->setVisible(false);
        m_chart->legend()->setVisible(false); // nothing left in it
    }
    arrangeSliders();
    setSlidersFromView();
    applyView();
}

void GraphChart::setLeftAxis(double low, double high, const QString &format)
{
    // Our own labels at the tick values, so that the number format and the grade labels apply.
    if (high <= low)
        high = low + 1;
    const int ticks = 5;
    double step = (high - low) / ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
    for (const double nice : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (nice * magnitude >= step) {
            step = nice * magnitude;
            break;
        }
    }
    if (format == QStringLiteral("#,##0"))
        step = std::max(step, 1.0);
    const double start = std::floor(low / step) * step;
    QCategoryAxis *axis = m_left;
    axis->setVisible(true);
    // Ticks up to the first at or above the highest value, so no value stands above the axis.
    double value = start;
    for (int i = 0; i < 50; value = start + ++i * step) {
        axis->append(GraphAxisLabel(formatNumber(format, value), true, m_graph), value);
        if (value >= high)
            break;
    }
    axis->setRange(start, value);
    for (QAbstractSeries *series : m_chart->series())
        series->attachAxis(axis);
}

void GraphChart::addBars(const GraphData &graph)
{
    auto *series = new QStackedBarSeries;
    QStringList categories;
    int highest = 0;
    for (std::size_t i = 0; i < graph.items.size(); ++i) {
        const GraphItem &item = graph.items[i];
        auto *set = new QBarSet(item.label);
        for (std::size_t j = 0; j < graph.items.size(); ++j)
            set->append(j == i ? item.count : 0);
        set->setColor(toColor(item.color));
        series->append(set);
        categories.append(item.label);
        highest = std::max(highest, item.count);
    }
    m_chart->addSeries(series);
    m_grades->append(categories);
    m_grades->setVisible(true);
    series->attachAxis(m_grades);
    setLeftAxis(0, highest, graph.leftAxisFormat);
}

void GraphChart::addPie(const GraphData &graph)
{
    // A slice changed once the series is in the chart is found again among all the slices
    // that talk to the chart, so thousands of slices (a storage place each) would take minutes.
    // Each slice is therefore made whole, in the chart theme's pen and label look (taken from
    // a slice the chart dresses once), and the slices are handed over together.
    QPen pen;
    QBrush labelBrush;
    QFont labelFont;
    {
        auto *probe = new QPieSeries;
        QPieSlice *dressed = probe->append(QString(), 1);
        m_chart->addSeries(probe);
        pen = dressed->pen();
        labelBrush = dressed->labelBrush();
        labelFont = dressed->labelFont();
        m_chart->removeSeries(probe);
        delete probe;
    }
    m_pieActive = true;
    if (graph.items.size() > kMostChartSlices) {
        m_bigPie->setArea(m_chart->plotArea());
        m_bigPie->setStartAngle(m_view.pieAngle);
        m_bigPie->setSlices(graph.items, pen, labelBrush, labelFont);
        m_bigPieLegend->setSlices(m_bigPie->slices());
        return;
    }
    // A slice under a hundredth of the pie has no room for its label, which would only
    // cover its neighbours' (a pie of thousands of storage places); the legend names it.
    double total = 0;
    for (const GraphItem &item : graph.items)
        total += item.count;
    auto *series = new QPieSeries;
    QList<QPieSlice *> slices;
    slices.reserve(qsizetype(graph.items.size()));
    for (const GraphItem &item : graph.items) {
        auto *slice = new QPieSlice(plain(item.label), item.count);
        slice->setColor(toColor(item.color));
        slice->setPen(pen);
        slice->setLabelBrush(labelBrush);
        slice->setLabelFont(labelFont);
        slice->setLabelVisible(item.count >= total / 100);
        slices.append(slice);
    }
    if (!slices.isEmpty())
        series->append(slices);
    m_chart->addSeries(series);
}

void GraphChart::addPoints(const GraphData &graph)
{
    auto *series = new QScatterSeries;
    series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    series->setMarkerSize(10); // reaching 5 pixels from the point
    series->setColor(toColor(kSplatterColor));
    double first = 0, last = 0;
    // Coins of one year and grade fall on one spot: one point each draws the same picture.
    const QList<QPointF> spots = distinctSpots(graph.points);
    for (qsizetype i = 0; i < spots.size(); ++i) {
        first = i == 0 ? spots[i].x() : std::min(first, spots[i].x());
        last = i == 0 ? spots[i].x() : std::max(last, spots[i].x());
    }
    // The series holds no points: it gives the axes and the marker, the spots are drawn apart.
    m_chart->addSeries(series);
    m_years->setRange(first - 1, last + 1);
    m_years->setVisible(true);
    series->attachAxis(m_years);
    // Ticks at grades only; the range reaches half a grade past the lowest and the highest
    // grade, so the points there show whole.
    setLeftAxis(0, kSplatterTopTick, graph.leftAxisFormat);
    m_left->setRange(-0.5, kSplatterTopGrade + 0.5);
    m_splatter->setPoints(series, spots);
}

void GraphChart::addLines(const GraphData &graph)
{
    double first = 0, last = 0, highest = 0;
    bool any = false;
    std::vector<std::vector<QLineSeries *>> runsOfLine;
    for (const GraphLine &line : graph.lines) {
        std::vector<QLineSeries *> runs;
        QLineSeries *run = nullptr;
        for (const GraphPoint &point : line.points) {
            if (point.null) {
                run = nullptr;
                continue;
            }
            if (!run) {
                run = new QLineSeries;
                run->setName(plain(line.title));
                run->setColor(toColor(line.color));
                runs.push_back(run);
            }
            run->append(point.x, point.y);
            first = any ? std::min(first, point.x) : point.x;
            last = any ? std::max(last, point.x) : point.x;
            highest = std::max(highest, point.y);
            any = true;
        }
        if (runs.empty()) { // an empty line still has its legend entry
            auto *empty = new QLineSeries;
            empty->setName(plain(line.title));
            empty->setColor(toColor(line.color));
            runs.push_back(empty);
        }
        runsOfLine.push_back(runs);
        for (QLineSeries *series : runs)
            m_chart->addSeries(series);
    }
    m_years->setRange(first - 1, last + 1);
    m_years->setVisible(true);
    for (QAbstractSeries *series : m_chart->series())
        series->attachAxis(m_years);
    setLeftAxis(0, highest, graph.leftAxisFormat);

    // One marker per line; a click shows or hides all of the line's runs.
    for (const auto &runs : runsOfLine) {
        for (std::size_t i = 1; i < runs.size(); ++i)
            for (QLegendMarker *marker : m_chart->legend()->markers(runs[i])) {
                marker->setVisible(false);
                marker->setProperty("laterRun", true);
            }
        for (QLegendMarker *marker : m_chart->legend()->markers(runs.front())) {
            connect(marker, &QLegendMarker::clicked, this, [runs, marker] {
                const bool shown = !runs.front()->isVisible();
                for (QLineSeries *series : runs)
                    series->setVisible(shown);
                marker->setVisible(true);
                QColor text = marker->labelBrush().color();
                text.setAlphaF(shown ? 1.0 : 0.4);
                marker->setLabelBrush(text);
                QColor box = runs.front()->color();
                box.setAlphaF(shown ? 1.0 : 0.2);
                marker->setBrush(box);
            });
        }
    }
}

int GraphChart::captionWidth() const
{
    // The widest caption shown whole, in whatever language it is.
    int widest = 0;
    for (const QLabel *label : labels)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()) + 2);
    return std::max(int(kCaptionWidth * screenFactor(this)), widest);
}

int GraphChart::settingsWidth() const
{
    const double factor = screenFactor(this);
    return std::max(int(kPanelWidth * factor), captionWidth() + int((kLeastSliderWidth + 16) * factor));
}

void GraphChart::arrangeSliders()
{
    const double factor = screenFactor(this);
    const int width = settingsWidth();
    const int captionWidth = this->captionWidth();
    const auto rowTop = [&](int row) { return int((8 + (row - 1) * 32) * factor); };
    const auto &table = GraphSliders();
    int lastRow = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int row = graphSliderRow(table[i].tag, m_pieActive);
        const bool shown = row != 0;
        sliders[i]->setVisible(shown);
        labels[i]->setVisible(shown);
        const int maximum = graphSliderMaximum(GraphSlider(i), m_pieActive);
        if (sliders[i]->maximum() != maximum) {
            const bool old = m_settingSliders;
            m_settingSliders = true;
            sliders[i]->setMaximum(maximum);
            m_settingSliders = old;
        }
        if (!shown)
            continue;
        lastRow = std::max(lastRow, row);
        labels[i]->setGeometry(int(4 * factor), rowTop(row) + int(4 * factor), captionWidth,
                               std::max(int(18 * factor), labels[i]->sizeHint().height()));
        sliders[i]->setGeometry(captionWidth + int(6 * factor), rowTop(row), width - captionWidth - int(10 * factor),
                                int(22 * factor));
    }
    const int below = rowTop(lastRow + 1);
    BackgroundLabel->setGeometry(int(4 * factor), below, width - int(8 * factor),
                                 std::max(int(18 * factor), BackgroundLabel->sizeHint().height()));
    ComboBox1->setGeometry(int(4 * factor), std::max(below + int(20 * factor), BackgroundLabel->geometry().bottom() + 3),
                           width - int(8 * factor), std::max(int(24 * factor), ComboBox1->sizeHint().height()));
}

void GraphChart::setSlidersFromView()
{
    m_settingSliders = true;
    const auto positions = graphSliderPositions(m_view, m_pieActive);
    for (std::size_t i = 0; i < sliders.size(); ++i)
        sliders[i]->setValue(positions[i]);
    m_settingSliders = false;
}

void GraphChart::sliderChanged(int slider, int position)
{
    if (m_settingSliders)
        return;
    applyGraphSlider(m_view, GraphSlider(slider), position, m_pieActive);
    applyView();
}

void GraphChart::applyView()
{
    // The chart is flat: the 3D view turns the whole chart in perspective about its centre,
    // shrunk to fit the view before the zoom applies, and moves it by the offsets.
    const QRectF area = m_chart->rect();
    const QPointF centre = area.center();
    QTransform turn;
    turn.rotate(signedAngle(m_view.rotation), Qt::YAxis);
    turn.rotate(signedAngle(m_view.elevation), Qt::XAxis);
    turn.rotate(signedAngle(m_view.tilt), Qt::ZAxis);
    const QTransform aboutCentre = QTransform::fromTranslate(-centre.x(), -centre.y()) * turn
                                   * QTransform::fromTranslate(centre.x(), centre.y());
    const QRectF turned = aboutCentre.mapRect(area);
    qreal fit = 1;
    if (!turned.isEmpty())
        fit = std::min({1.0, area.width() / turned.width(), area.height() / turned.height()});
    const qreal scale = fit * m_view.zoom / 100.0;
    Chart1->setTransform(aboutCentre * QTransform::fromScale(scale, scale));
    m_chart->setTransform(QTransform::fromTranslate(m_view.horizontalOffset, m_view.verticalOffset));
    Chart1->centerOn(centre);

    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(m_chart->graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect;
        m_chart->setGraphicsEffect(shadow);
    }
    const qreal depth = m_view.percent3D * 0.2;
    shadow->setOffset(depth, depth);
    shadow->setBlurRadius(0);
    shadow->setColor(QColor(0, 0, 0, 110));

    for (QAbstractSeries *series : m_chart->series())
        if (auto *pie = qobject_cast<QPieSeries *>(series)) {
            pie->setPieStartAngle(m_view.pieAngle);
            pie->setPieEndAngle(m_view.pieAngle + 360);
        }
    m_bigPie->setStartAngle(m_view.pieAngle);
    placeLegend();
}

void GraphChart::placeLegend()
{
    QLegend *legend = m_chart->legend();
    if (m_bigPieLegend->isVisible()) {
        QFont font = legend->font();
        font.setPointSizeF(QFont().pointSizeF());
        m_bigPieLegend->place(m_chart->rect(), m_view.legendLeft, m_view.legendTop, font, kLeastLegendPoints,
                              legend->brush(), legend->pen(), legend->labelColor());
        return;
    }
    if (legend->alignment() != Qt::AlignRight)
        legend->setAlignment(Qt::AlignRight); // lays the markers out one under the other
    if (legend->isAttachedToChart())
        legend->detachFromChart();
    // A detached legend takes the size it is given: room for every shown marker, one under the
    // other, in type small enough for all of them to stand inside the chart, moved in from the
    // chart's right and foot as far as that needs.
    const QRectF plot = m_chart->rect();
    QFont font = legend->font();
    font.setPointSizeF(QFont().pointSizeF());
    QSizeF size;
    for (;;) {
        const QFontMetricsF metrics(font);
        int rows = 0;
        qreal widest = 0;
        for (QLegendMarker *marker : legend->markers()) {
            if (marker->property("laterRun").toBool())
                continue;
            ++rows;
            widest = std::max(widest, metrics.horizontalAdvance(marker->label()));
        }
        // A row holds the marker's box and the text with the legend's spacing around them.
        size = QSizeF(widest + metrics.height() * 3, rows * metrics.height() * 1.6 + metrics.height());
        if ((size.height() <= plot.height() && size.width() <= plot.width()) || font.pointSizeF() <= kLeastLegendPoints)
            break;
        font.setPointSizeF(font.pointSizeF() - 1);
    }
    if (legend->font() != font)
        legend->setFont(font);
    size = size.boundedTo(plot.size());
    QPointF corner(plot.left() + plot.width() * m_view.legendLeft / 100.0,
                   plot.top() + plot.height() * m_view.legendTop / 100.0);
    corner.setX(std::max(plot.left(), std::min(corner.x(), plot.right() - size.width())));
    corner.setY(std::max(plot.top(), std::min(corner.y(), plot.bottom() - size.height())));
    legend->setGeometry(QRectF(corner, size));
    legend->setBackgroundVisible(true);
    legend->update();
}

void GraphChart::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    const auto &table = GraphBackgrounds();
    if (index < 0 || index >= int(table.size()))
        return;
    const GraphBackground &background = table[std::size_t(index)];
    QString path;
    if (background.picture != GraphPicture::None && picturePath)
        path = picturePath(background.picture).trimmed();
    if (!path.isEmpty()) {
        Picture picture;
        QString error;
        if (!loadPicture(path, picture, error)) {
            if (showError)
                showError(error);
            return; // the previous background stays
        }
        m_chart->setBackgroundBrush(QBrush(picture.image.scaled(Chart1->size().expandedTo(QSize(1, 1)),
                                                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        m_chart->update();
        return;
    }
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, toColor(background.start));
    gradient.setColorAt(1, toColor(background.end));
    m_chart->setBackgroundBrush(gradient);
    m_chart->update();
}

void GraphChart::ChartPanelResize()
{
    const int panelWidth = settingsWidth();
    const GraphLayout layout = ChartPanelLayout(width(), height(), panelWidth);
    Panel19->setGeometry(layout.panelLeft, layout.panelTop, panelWidth, std::max(0, layout.panelHeight));
    Chart1->setGeometry(layout.chartLeft, layout.chartTop, layout.chartSide, layout.chartSide);
    applyView();
}

void GraphChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ChartPanelResize();
}

bool GraphChart::printChart(QString &error)
{
    QPrinter printer(QPrinter::HighResolution);
    PrinterRequest request;
    // Straight to the printer; with none, the print dialog offers the PDF file.
    request.showDialog = availablePrinterNames().isEmpty();
    request.pageCount = 1;
    if (!choosePrinter(this, printer, request) || !printer.isValid()) {
        error = QStringLiteral("No printer is available to print the graph.");
        return false;
    }
    const QPixmap shot = Chart1->grab();
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("The graph could not be sent to the printer.");
        return false;
    }
    const QRect page = painter.viewport();
    QSize size = shot.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.left() + (page.width() - size.width()) / 2,
                       page.top() + (page.height() - size.height()) / 2, size.width(), size.height());
    painter.drawPixmap(target, shot);
    if (!painter.end()) {
        error = QStringLiteral("The print job of the graph failed.");
        return false;
    }
    return true;
}

bool GraphChart::saveChart(const QString &fileName, QString &error)
{
    Picture picture;
    picture.image = Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    if (!encodePicture(picture, PictureFormat::Bmp, bytes, error))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("The graph could not be saved as %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
