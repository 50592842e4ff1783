// The chart panel of the reports page's preview: the chart of a graph and the settings panel
// beside it (3D view sliders, legend position, background).
#pragma once

#include "output/graph_view.h"
#include "output/graphs.h"
#include "catalogue/coin_list.h" // Translator

#include <QWidget>

#include <array>
#include <functional>

class BigPieItem;
class BigPieLegend;
class SplatterPoints;
class QChart;
class QBarCategoryAxis;
class QCategoryAxis;
class QChartView;
class QValueAxis;
class QComboBox;
class QLabel;
class QSlider;

class GraphChart : public QWidget
{
    Q_OBJECT
public:
    explicit GraphChart(QWidget *parent = nullptr);

    // The selected series' picture path for a picture background (empty: none).
    std::function<QString(GraphPicture)> picturePath;
    // Shows why a background picture could not be read.
    std::function<void(const QString &)> showError;

    // The captions and the background list in the chosen language; the chosen entry is kept.
    void applyTexts(const Translator &translate);
    void BuildGraph(const GraphData &graph);
    void ChartPanelResize();
    void ComboBox1Change();
    // The chart on one page of the default printer, as large as fits; false with a reason.
    bool printChart(QString &error);
    // The chart at its shown size as a bitmap file.
    bool saveChart(const QString &fileName, QString &error);

    QChart *chart() const { return m_chart; }
    const GraphView3D &view() const { return m_view; }
    int graphIndex() const { return m_graph; }
    // A pie of more slices than the chart's own pie takes is drawn by these, shown only then.
    const BigPieItem *bigPie() const { return m_bigPie; }
    const BigPieLegend *bigPieLegend() const { return m_bigPieLegend; }
    const SplatterPoints *splatter() const { return m_splatter; }

    QChartView *Chart1 = nullptr;
    QWidget *Panel19 = nullptr;
    std::array<QSlider *, 9> sliders{};
    std::array<QLabel *, 9> labels{};
    QLabel *BackgroundLabel = nullptr;
    QComboBox *ComboBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearChart();
    void addBars(const GraphData &graph);
    void addPie(const GraphData &graph);
    void addPoints(const GraphData &graph);
    void addLines(const GraphData &graph);
    void setLeftAxis(double low, double high, const QString &format);
    // The settings panel: the width of the slider captions and of the whole panel.
    int captionWidth() const;
    int settingsWidth() const;
    void arrangeSliders();
    void setSlidersFromView();
    void sliderChanged(int slider, int position);
    void applyView();
    void placeLegend();

    QChart *m_chart = nullptr;
    // Made once: axes removed from a chart leave their items on its scene.
    QCategoryAxis *m_left = nullptr;
    QBarCategoryAxis *m_grades = nullptr;
    QValueAxis *m_years = nullptr;
    BigPieItem *m_bigPie = nullptr;
    BigPieLegend *m_bigPieLegend = nullptr;
    SplatterPoints *m_splatter = nullptr;
    GraphView3D m_view;
    int m_graph = -1;
    bool m_pieActive = false;
    bool m_settingSliders = false;
    bool m_priceChartBuilt = false; // the other series stay out of the legend from then on
};
