// The settings beside a graph: the 3D view the user turns with the sliders, the sliders' rows,
// ranges and mappings, the chart's layout in its panel and the background choices.
#pragma once

#include "output/graphs.h"

#include <array>

// Kept across builds: the chart starts this way and stays as the user leaves it.
struct GraphView3D {
    int rotation = 345;
    int elevation = 345;
    int tilt = 0;
    int horizontalOffset = 0;
    int verticalOffset = 0;
    int zoom = 100;      // percent
    int percent3D = 15;  // depth of the 3D effect, percent
    int pieAngle = 1;    // degrees
    int legendLeft = 75; // percent of the chart's width
    int legendTop = 10;  // percent of the chart's height
};

enum class GraphSlider { Effect3D, XRotation, YRotation, Horizontal, Vertical, Zoom, Spin, LegendX, LegendY };

struct GraphSliderInfo {
    const char *name;    // the slider's object name
    const char *section; // the caption's translation section and key
    const char *key;
    const char *caption; // default caption
    int minimum;
    int maximum;
    int tag; // tens digit: row while the pie is shown; units digit: row otherwise; 0 hides
};
const std::array<GraphSliderInfo, 9> &GraphSliders();

// The row of a slider (0: hidden) and its range, with or without the pie.
int graphSliderRow(int tag, bool pieActive);
int graphSliderMaximum(GraphSlider slider, bool pieActive);

// Slider position to angle: 90 stands for 0, positions below it for the angles just under 360.
int graphAngleFromSlider(int position);
int graphTiltFromSlider(int position);
// A slider's change applied to the view.
void applyGraphSlider(GraphView3D &view, GraphSlider slider, int position, bool pieActive);
// The positions the sliders take from the view, in GraphSliders() order.
std::array<int, 9> graphSliderPositions(const GraphView3D &view, bool pieActive);

// Where the settings panel and the square chart stand in the chart panel.
struct GraphLayout {
    int panelLeft, panelTop, panelHeight;
    int chartLeft, chartTop, chartSide;
};
GraphLayout ChartPanelLayout(int clientWidth, int clientHeight, int panelWidth);

// The background list: a top-to-bottom gradient, or a picture of the selected series.
enum class GraphPicture { None, Obverse, Reverse };
struct GraphBackground {
    const char *name;
    GraphRgb start;
    GraphRgb end;
    GraphPicture picture;
};
const std::array<GraphBackground, 7> &GraphBackgrounds();
